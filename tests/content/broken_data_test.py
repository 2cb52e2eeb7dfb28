#!/usr/bin/env python3
"""The content checker must refuse a broken pack and say where it is broken.

  broken_data_test.py CHECKER DATA_DIR SCRATCH_DIR

Each case copies the built pack, breaks one thing and expects the checker to fail with a
message naming the place of the break.
"""
import os
import shutil
import subprocess
import sys

CELLS = 67 * 67


def poke(name, offset, value):
    def apply(d):
        with open(os.path.join(d, name), "r+b") as f:
            f.seek(offset)
            f.write(bytes([value]))
    return apply


def cut(name, size):
    def apply(d):
        with open(os.path.join(d, name), "r+b") as f:
            f.truncate(size)
    return apply


def say_without(ident):
    def apply(d):
        path = os.path.join(d, "say.txt")
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
        with open(path, "wb") as f:
            f.write(b"\n".join(l for l in lines if l != ident.encode()))
    return apply


CASES = [
    # a hole in the west coast of region 0 lets the hero walk off the world
    ("open outer edge", poke("field.ojt", 0 * CELLS + 30 * 67 + 7, 0), "field region 0 cell (7, 30)"),
    # the gate of 감자골 (map 10, file 2.ojt) taken away
    ("no exit", poke("2.ojt", 59 * 67 + 33, 1), "map 10 (2.ojt) cell (33, 58): no exit"),
    # a wall where 바우 starts a new game
    ("blocked start", poke("1.ojt", 58 * 67 + 38, 1), "map 9 (1.ojt) cell (38, 58)"),
    ("short table", cut("enemy.dta", 100), "enemy.dta"),
    ("missing dialogue", say_without("127"), "say.txt id 127"),
    # the cook of 냠냠마을 (first character of map 16) gone: no winged shoes, no third jewel
    ("story stuck", poke("npc.dta", 16 * 200 + 8, 0), "story: cannot be finished"),
]


def main():
    checker, data, scratch = sys.argv[1:4]
    failures = 0
    for name, breakage, expected in CASES:
        d = os.path.join(scratch, name.replace(" ", "_"))
        shutil.rmtree(d, ignore_errors=True)
        shutil.copytree(data, d)
        breakage(d)
        run = subprocess.run([sys.executable, checker, d], capture_output=True, text=True)
        if run.returncode == 0 or expected not in run.stdout:
            failures += 1
            print(f"FAIL {name}: exit {run.returncode}, expected a line with '{expected}'\n{run.stdout}")
        else:
            print(f"ok   {name}")
        shutil.rmtree(d, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
