#!/usr/bin/env python3
"""The game's rules as the engine prints them (ravmel-headless --rules): every
path of the talk rule found once, the nested ones too, and the content checker
held to them, so a change of a rule reaches the checker.

  rules_test.py HEADLESS DATA_DIR CHECK_CONTENT SCRATCH_DIR
"""
import itertools
import json
import os
import subprocess
import sys
import unittest

HEADLESS, DATA, CHECKER, SCRATCH = sys.argv[1:5]


def rules():
    run = subprocess.run([HEADLESS, "--data", DATA, "--rules"], capture_output=True, check=True)
    return json.loads(run.stdout)


def matching(rows, flags):
    return [r for r in rows if set(r["on"]) <= flags and not set(r["off"]) & flags]


class Rules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rules = rules()

    def test_each_character_follows_exactly_one_row_whatever_the_flags(self):
        for code in range(62, 122):
            rows = [r for r in self.rules["talk"] if r["code"] == code]
            read = sorted({f for r in rows for f in r["on"] + r["off"]})
            with self.subTest(code=code):
                self.assertTrue(rows)
                for bits in itertools.product((0, 1), repeat=len(read)):
                    flags = {f for f, b in zip(read, bits) if b}
                    self.assertEqual(len(matching(rows, flags)), 1, sorted(flags))

    def test_the_hand_over_is_found_behind_four_flags(self):
        rows = [r for r in self.rules["talk"] if r["code"] == 70]
        for flags, lines, sets in [({5, 10, 12, 14}, ["017"], [29]), ({5, 10, 12, 14, 29}, ["013"], []),
                                   ({5, 10}, ["013"], []), ({27}, ["014"], []), (set(), ["015"], [27])]:
            with self.subTest(flags=sorted(flags)):
                (row,) = matching(rows, flags)
                self.assertEqual((row["lines"], row["sets"]), (lines, sets))

    def test_a_key_opens_its_spot_once(self):
        keys = [u for u in self.rules["use"] if u["kind"] == 31]
        self.assertEqual([(u["front"], u["off"], u["sets"], u["lines"]) for u in keys], [(30, [3], [3], ["120"])])

    def test_the_checker_follows_a_changed_rule(self):
        changed = json.loads(json.dumps(self.rules))
        for row in changed["talk"]:
            if row["code"] == 70 and row["lines"] == ["014"]:
                row["lines"] = ["013"]
        path = os.path.join(SCRATCH, "changed-rules.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(changed, f)
        run = subprocess.run([sys.executable, CHECKER, DATA, "--rules", path], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn("line 014: character 70 never says it", run.stdout)


if __name__ == "__main__":
    os.makedirs(SCRATCH, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
