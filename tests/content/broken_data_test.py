#!/usr/bin/env python3
"""The content checker must refuse a broken pack and say where it is broken.

  broken_data_test.py CHECKER HEADLESS DATA_DIR SCRATCH_DIR

Each case copies the built pack, breaks one thing and expects the checker to fail with a
message naming the place of the break. The checker holds every copy to the rules the
headless game prints for the unbroken pack.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from inspect_save import HERO, size_of, span  # noqa: E402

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


def say_entry(ident, lines):
    """Gives entry ident the text lines given (the header found the checker's way)."""
    def apply(d):
        path = os.path.join(d, "say.txt")
        with open(path, "rb") as f:
            rows = f.read().split(b"\n")
        at = rows.index(ident.encode())
        end = rows.index(b".", at + 1)
        rows[at + 1:end] = [l.encode("cp949") for l in lines]
        with open(path, "wb") as f:
            f.write(b"\n".join(rows))
    return apply


def hero_name(file, index, name):
    def apply(d):
        with open(os.path.join(d, file), "r+b") as f:
            # the same record in the new game's state and in the table of heroes
            if file == "install.dta":
                f.seek(span("heroes[%d].name" % index)[1])
            else:
                f.seek(size_of(HERO) * index + span("name", HERO)[1])
            f.write(name.encode("cp949").ljust(10, b"\0"))
    return apply


def pokes(*changes):
    def apply(d):
        for change in changes:
            poke(*change)(d)
    return apply


def demo_replace(old, new):
    def apply(d):
        path = os.path.join(d, "demo.txt")
        with open(path, "rb") as f:
            text = f.read()
        with open(path, "wb") as f:
            f.write(text.replace(old.encode("cp949"), new.encode("cp949"), 1))
    return apply


def copy_map(src, dst):
    def apply(d):
        for ext in ("dta", "ojt"):
            shutil.copyfile(os.path.join(d, f"{src}.{ext}"), os.path.join(d, f"{dst}.{ext}"))
    return apply


def npc_record(d, m, code):
    """The offset in npc.dta of the record of character code on map m."""
    with open(os.path.join(d, "npc.dta"), "rb") as f:
        blob = f.read()
    return next(m * 200 + i * 10 for i in range(20) if blob[m * 200 + i * 10 + 8] == code)


def character(m, code, x, y, box=None):
    """Puts character code of map m on (x, y), standing still or wandering in box (x0, y0, x1, y1)."""
    def apply(d):
        at = npc_record(d, m, code)
        x0, y0, x1, y1 = box or (x, y, x, y)
        with open(os.path.join(d, "npc.dta"), "r+b") as f:
            f.seek(at)
            f.write(bytes([x, y, x1 + 1, y1 + 1, x0 - 1, y0 - 1]))
    return apply


def walled_in(m_file, m, code):
    """Fills the four cells around a standing character with obstacles."""
    def apply(d):
        at = npc_record(d, m, code)
        with open(os.path.join(d, "npc.dta"), "rb") as f:
            f.seek(at)
            x, y = f.read(2)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            poke(m_file, (y + dy) * 67 + x + dx, 1)(d)
    return apply


def copy_view(src, dst):
    """Copies the ground of the view from the entry (17 x 17 cells from (25, 50)) of one place into another."""
    def apply(d):
        with open(os.path.join(d, f"{src}.dta"), "rb") as f:
            ground = f.read()
        with open(os.path.join(d, f"{dst}.dta"), "r+b") as f:
            for y in range(50, 67):
                f.seek(y * 67 + 25)
                f.write(ground[y * 67 + 25:y * 67 + 42])
    return apply


CASES = [
    # a hole in the west coast of region 0 lets the hero walk off the world
    ("open outer edge", poke("field.ojt", 0 * CELLS + 30 * 67 + 7, 0), "field region 0 cell (7, 30)"),
    # the gate of 감자골 (map 10, file 2.ojt) taken away
    ("no exit", poke("2.ojt", 58 * 67 + 32, 1), "map 10 (2.ojt) cell (33, 58): no exit"),
    # a stone wall just south-east of where a new game starts hides 바우 behind it
    ("hidden start", poke("1.dta", 59 * 67 + 39, 23), "map 9 (1.ojt) cell (39, 59): tile 23 is tall and hides the hero"),
    # a tree in front of 감자골's gate
    ("covered gate", poke("2.dta", 60 * 67 + 34, 9), "covers the gate on (32, 58)"),
    # a way round 모루 in the shrine's narrow way in: he could be left behind
    ("sorcerer passed by", pokes(("0.ojt", 48 * 67 + 32, 0), ("0.ojt", 49 * 67 + 32, 0), ("0.ojt", 50 * 67 + 32, 0)),
     "is reached without passing character 80"),
    # the shrine's stairs up walled: only the return bell would lead out
    ("shrine shut", poke("0.ojt", 52 * 67 + 14, 1), "the only way out of the shrine is the return bell"),
    # the ending speaks of a companion who may never have joined
    ("ending assumes", demo_replace("신령봉우리", "모루의 봉우리"), "demo.txt section happy3: speaks of 모루"),
    # 장사곶 (map 11) laid out as 감자골 (map 10): two towns of one layout
    ("one layout twice", copy_map(2, 3), "maps 10 and 11"),
    # a wall where 바우 starts a new game
    ("blocked start", poke("1.ojt", 58 * 67 + 38, 1), "map 9 (1.ojt) cell (38, 58)"),
    ("short table", cut("enemy.dta", 100), "enemy.dta"),
    ("missing dialogue", say_without("127"), "say.txt id 127"),
    # an entry of exactly five lines ends on an empty page that swallows a key
    ("five lines", say_entry("127", ["가", "나", "다", "라", "마"]), "say.txt id 127: 5 lines"),
    # the engine writes "%s가 중독되었습니다": a name ending in a consonant reads wrong
    ("name ends in a consonant", hero_name("hero.dta", 1, "다솜"), "hero.dta hero 1 (다솜)"),
    ("name in the start", hero_name("install.dta", 2, "별님"), "install.dta hero 2 (별님)"),
    # 순이's later line names the pouch, but she says it also when it was never given
    ("speaks of a pouch not had", say_entry("047", ["순이: 복주머니가 지켜 줄 거야."]),
     "say.txt id 047: said by character 74 when +2, it speaks of 복주머니"),
    # 모루 no longer names 한양 or 맑은샘: his pointer to the next step is gone
    ("pointer lost", say_entry("023", ["모루: 나도 함께 가마!", "(모루가 일행이 되었다.)"]),
     "guidance.txt step 12 line 023: the line names none of 맑은샘"),
    # the shrine's locked door drawn as its rock wall: nothing shows where the key opens
    ("door drawn as a wall", poke("0.dta", 18 * 67 + 33, 36), "map 8 (0.ojt) cell (33, 18): object 30 is drawn as tile 36"),
    # the signpost south of 바깥성 no longer reads as a signpost
    ("mute signpost", say_entry("018", ["바깥성 남쪽이다."]), "character 71 on field region 5 cell (41, 49): a signpost whose line"),
    # the signpost south of 바깥성 carried to the north of the castle: its north road is false
    ("signpost's road untrue", character(5, 71, 47, 20), "no road leaves the signpost 북쪽 that leads to 바깥성"),
    # the red cave's way in moved north-east of 펄퍼덕마을: the fisherman's 'north-west' is false
    ("direction untrue", poke("field.ojt", 0 * CELLS + 20 * 67 + 60, 21), "says 붉은굴 lies 북서쪽 of character 87"),
    # a line that gives a direction the table does not check
    ("direction unchecked", say_entry("127", ["아무도 없다. 동쪽으로 가 보자."]), "say.txt id 127: speaks of '동쪽'"),
    # a tree planted in 감자골 in front of a cell of its square
    ("hero hidden", poke("2.dta", 51 * 67 + 41, 9), "map 10 (2.ojt) cell (40, 50): the hero standing here is"),
    # the head of 감자골 (111) walled in: nobody can face him
    ("cannot be faced", walled_in("2.ojt", 10, 111), "character 111 on map 10 (2.ojt) cell (51, 32): no cell the hero"),
    # the grandmother at 감자골's gate wanders: her pointer to 순이 may be out of sight
    ("pointed to by a wanderer", character(10, 104, 38, 54, (37, 52, 41, 56)), "guidance.txt step 3: pointed to only by wanderers"),
    # 똑똑해마을 shows from its gate what 감자골 shows
    ("first sight twice", copy_view(2, 5), "maps 10 and 13"),
    # the bronze armour of 똑똑해마을 made weaker than the cheaper bronze jacket
    ("dearer but weaker", poke("dwepon.dta", 22 * 15 + 11, 0), "the shop of map 13 (body armour)"),
    # the cook of 냠냠마을 (first character of map 16) gone: no winged shoes, no third jewel
    ("story stuck", poke("npc.dta", 16 * 200 + 8, 0), "story: cannot be finished"),
]


def main():
    checker, headless, data, scratch = sys.argv[1:5]
    os.makedirs(scratch, exist_ok=True)
    rules = os.path.join(scratch, "rules.json")
    with open(rules, "wb") as f:
        f.write(subprocess.run([headless, "--data", data, "--rules"], check=True, capture_output=True).stdout)
    failures = 0
    for name, breakage, expected in CASES:
        d = os.path.join(scratch, name.replace(" ", "_"))
        shutil.rmtree(d, ignore_errors=True)
        shutil.copytree(data, d)
        breakage(d)
        run = subprocess.run([sys.executable, checker, d, "--rules", rules], capture_output=True, text=True)
        if run.returncode == 0 or expected not in run.stdout:
            failures += 1
            print(f"FAIL {name}: exit {run.returncode}, expected a line with '{expected}'\n{run.stdout}")
        else:
            print(f"ok   {name}")
        shutil.rmtree(d, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
