#!/usr/bin/env python3
"""The floors check: each kind of break in a small tree is named by file and
line, and a tree that keeps the rules passes.

  floors_test.py CHECK_FLOORS_PY SCRATCH_DIR
"""
import os
import shutil
import subprocess
import sys
import unittest

CHECK, SCRATCH = sys.argv[1:3]

# A tree that keeps every rule: each floor includes the one below, a game
# folder includes another one way, the SDL backend includes SDL.
CLEAN = {
    "platform/platform.h": "",
    "platform/backend.h": '#include "platform/platform.h"\n',
    "platform/sdl/sdlVideo.cpp": '#include <SDL.h>\n#include "platform/backend.h"\n',
    "platform/headless/headlessBackend.cpp": '#include "platform/backend.h"\n',
    "core/files.h": '#include "platform/platform.h"\n',
    "display/display.h": '#include "core/files.h"\n',
    "widgets/widgets.h": '#include "display/display.h"\n',
    "field/field.h": '#include "widgets/widgets.h"\n',
    "world/talk.cpp": '#include "battle/battle.h"\n#include "widgets/widgets.h"\n',
    "battle/battle.h": '#include "field/field.h"\n',
    "world/world.h": '#include "field/field.h"\n',
    "shell/shell.h": '#include "world/world.h"\n',
    "main.cpp": '#include <cstdio>\n#include "shell/shell.h"\n#include "platform/platform.h"\n',
}

# file, an include line added to it, the words its complaint must hold.
BREAKS = [
    ("platform/platform.cpp", '#include "core/text.h"', "the platform includes the game"),
    ("display/palette.cpp", '#include "platform/backend.h"', "only through platform/platform.h"),
    ("field/fieldView.cpp", '#include "platform/sdl/sdlBackend.h"', "only through platform/platform.h"),
    ("sound/music.cpp", "#include <SDL_mixer.h>", "an SDL header outside src/platform/sdl/"),
    ("platform/keyNames.cpp", "#include <SDL.h>", "an SDL header outside src/platform/sdl/"),
    ("platform/headless/headlessAudio.cpp", "#include <X11/Xlib.h>", "an Xlib header outside src/platform/sdl/"),
    ("platform/sdl/sdlVideo.cpp", "#include <emscripten.h>", "an emscripten header outside src/platform/web/"),
    ("platform/platform.cpp", '#include "platform/sdl/sdlBackend.h"', "the common part includes the sdl backend"),
    ("platform/headless/headlessAudio.cpp", '#include "platform/sdl/sdlBackend.h"',
     "headless includes the sdl backend"),
    ("core/text.cpp", '#include "display/display.h"', "up a floor (core on the core floor includes display"),
    ("widgets/menu.cpp", '#include "world/world.h"', "up a floor"),
    ("field/fieldView.cpp", '#include "party/party.h"', "up a floor (field on the field floor"),
    ("battle/flow.cpp", '#include "shell/shell.h"', "up a floor"),
    ("input/keys.cpp", '#include "display/display.h"', "sideways on the devices floor"),
    ("tools/extra.cpp", '#include "core/files.h"', "a folder on no floor"),
]


def write_tree(root, files):
    shutil.rmtree(root, ignore_errors=True)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class Floors(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        root = os.path.join(SCRATCH, "clean")
        write_tree(root, CLEAN)
        result = check(root)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("no include cycle among the folders", result.stdout)

    def test_a_cycle_among_the_game_folders_fails(self):
        root = os.path.join(SCRATCH, "game_cycle")
        files = dict(CLEAN)
        files["battle/battle.h"] += '#include "world/world.h"\n'
        write_tree(root, files)
        result = check(root)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("%s: include cycle among the folders battle world" % root, result.stdout)

    def test_each_break_is_named_by_file_and_line(self):
        for path, line, words in BREAKS:
            with self.subTest(path=path, line=line):
                root = os.path.join(SCRATCH, "broken")
                files = dict(CLEAN)
                files[path] = files.get(path, "") + "// a line before\n" + line + "\n"
                write_tree(root, files)
                result = check(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                lines = [l for l in result.stdout.splitlines() if l.startswith(root + "/")]
                self.assertEqual(len(lines), 1, result.stdout)
                number = files[path].count("\n")
                self.assertTrue(lines[0].startswith("%s/%s:%d: " % (root, path, number)), lines[0])
                self.assertIn(words, lines[0])

    def test_a_cycle_through_a_lower_floor_is_named_once_with_its_folders(self):
        root = os.path.join(SCRATCH, "cycle")
        files = dict(CLEAN)
        files["core/files.h"] += '#include "shell/shell.h"\n'
        write_tree(root, files)
        result = check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("%s/core/files.h:2: #include shell/shell.h: up a floor" % root, result.stdout)
        self.assertIn("include cycle among the folders battle core display field shell widgets world",
                      result.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
