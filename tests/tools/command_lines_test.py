#!/usr/bin/env python3
"""Every tool meant to be run answers --help, and a bad argument with one line
on stderr and exit code 2, before it reads or writes anything.

  command_lines_test.py TOOLS_DIR SCRATCH_DIR
"""
import os
import subprocess
import sys
import unittest

TOOLS, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:3])
MISSING = os.path.join(SCRATCH, "no-such-directory")

# tool, arguments that are wrong (a missing directory, a word it does not take, too few)
BAD = [
    ("balance.py", ["--check", "/bin/sh", MISSING, "keys"]),
    ("build_content.py", [MISSING, os.path.join(SCRATCH, "out")]),
    ("check_content.py", [MISSING]),
    ("check_content.py", ["a", "b"]),
    ("check_floors.py", [MISSING]),
    ("check_speech.py", [os.path.join(MISSING, "run.trace")]),
    ("contact_sheet.py", ["out.png"]),
    ("fuzz_seeds.py", [MISSING, os.path.join(SCRATCH, "seeds")]),
    ("gzip_docs.py", [os.path.join(MISSING, "changelog"), "out.gz"]),
    ("gzip_docs.py", ["changelog"]),
    ("inspect_map.py", [MISSING, "9", "out.png"]),
    ("inspect_map.py", [SCRATCH, "nine", "out.png"]),
    ("inspect_picture.py", ["sideways", "a", "b"]),
    ("inspect_save.py", ["to-text"]),
    ("inspect_say.py", [os.path.join(MISSING, "say.txt"), "001"]),
    ("inspect_sprites.py", ["a.til", "out.png", "--columns", "0"]),
    ("make_font.py", [os.path.join(MISSING, "unifont.hex"), "out.cpp"]),
    ("make_icon.py", ["out.png"]),
    ("make_texts.py", [MISSING, "out.cpp"]),
    ("plan_playthrough.py", ["/bin/sh", MISSING, "keys"]),
    ("render_maps.py", [MISSING, os.path.join(SCRATCH, "maps")]),
    ("review_shots.py", [os.path.join(MISSING, "ravmel-headless"), SCRATCH, "out"]),
    ("serve_web.py", [MISSING]),
]


def run(tool, args):
    return subprocess.run([sys.executable, os.path.join(TOOLS, tool), *args], capture_output=True,
                          text=True, cwd=SCRATCH, timeout=60)


class CommandLines(unittest.TestCase):
    def test_every_tool_answers_help(self):
        for tool in sorted({tool for tool, _ in BAD}):
            with self.subTest(tool=tool):
                result = run(tool, ["--help"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith("usage: " + tool), result.stdout[:200])
                self.assertEqual(result.stderr, "")

    def test_a_bad_argument_is_one_line_and_exit_2(self):
        for tool, args in BAD:
            with self.subTest(tool=tool, args=args):
                result = run(tool, args)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertEqual(result.stdout, "")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith(tool + ": "), lines[0])
        self.assertFalse(os.path.exists(os.path.join(SCRATCH, "out")))
        self.assertFalse(os.path.exists(os.path.join(SCRATCH, "seeds")))


if __name__ == "__main__":
    os.makedirs(SCRATCH, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
