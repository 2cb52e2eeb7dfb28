#!/usr/bin/env python3
"""Checks a built data directory against the rules the world must keep.

  check_content.py DATA_DIR [--headless HEADLESS | --rules RULES.json]

Prints one line per break, naming the file, map, cell or id, and exits with 1 if there
was any. The rules: every file in its format and size; the field closed at its outer
edges and joined across the inner ones; places closed; entrances, exits, locked spots,
treasures, characters and travel destinations where they can be reached; the story's
items with the kinds it needs; tables that match the shops; enemies that grow stronger
along the story; every dialogue id and story page present and well formed; and the
story's flag chain played on the maps (who can be reached, what they give, what opens
what) from a new game to the final foe; every step of the route (content/words/guidance.txt)
pointed to by a line met before it, and no line speaking of what the player may not have.

The rules of the game itself (who says what under which story flags, what an item does in
front of whom, the encounter groups, the entrance lines, the travel destinations, where a
place is entered) are the engine's own, and so are the shops' stocks: `ravmel-headless --rules` prints them, run on
DATA_DIR (--headless, by default build/ravmel-headless), or a file of them is read (--rules).
"""
import json
import os
import struct
import subprocess
import sys
from collections import deque

import check_way
from inspect_save import (ARMOUR, ATTACK, DEFENCE, ENEMY, HERO, INVENTORY, NPC, SKILL, WEAPON,  # noqa: E402
                          get, nth_record, size_of)
from inspect_save import record as record_of  # noqa: E402
from inspect_save import records as records_of  # noqa: E402
import toolargs  # noqa: E402

SIDE = 67
CELLS = SIDE * SIDE
# The engine's own rules (ravmel-headless --rules), filled in by use_rules:
# where a place is entered, the travel destinations, the entrance lines, the
# encounter groups, the talk rows and the item uses.
ENTRY = None                          # the cell a place is entered on (layer coordinates)
TRAVEL = []                           # (name, map, x, y) in the travel menu's order
ENTRANCE_LINES = {}                   # entrance object code -> the line it shows
ENCOUNTERS = {}                       # map -> enemy types met there
TALK = []                             # see use_rules
USE = []                              # see use_rules
EXIT = 24
TREASURES = {31: 22, 33: 24, 35: 27, 37: 29, 39: 31, 41: 33, 43: 35, 45: 37, 47: 39}
LOCKS = {30: 21, 32: 23, 34: 26, 36: 28, 38: 30, 40: 40, 42: 40, 44: 40, 46: 40}
GIFTS = [15, 17, 18, 19, 20, 21, 23, 25, 26, 28, 30] + list(TREASURES.values()) + [40]
STORY_KINDS = {25: "the item used at character 111",
               26: "the way into map 8", 27: "the way out of map 8", 28: "the smith's ore",
               29: "the jumping item", 30: "the token for character 70",
               32: "the token for character 84", 34: "a hand-over piece",
               36: "a hand-over piece", 38: "a hand-over piece"}
# the encounter groups in the order the story meets them
STORY_ORDER = [[5], [8, 19], [4, 6, 7], [0, 1, 2, 3], [20, 22, 23, 24], [21], [25]]
# shop stocks, the engine's own (see use_rules): (map, menu text, price, bag, record),
# (map, menu text, record) and (menu text, sort, record)
EQUIPMENT = []
ITEMS = []
MAGIC = []
WEAPON_CLASS = {"회초리": 4, "몽둥이": 4, "선장": 3, "단검": 2, "긴단검": 2, "세검": 1, "죽도": 1, "목검": 1,
                "장검": 1, "나무활": 5, "국궁": 5, "맥궁": 5, "죽창": 1, "장창": 1, "당파창": 1}
JOB_CLASSES = {1: {1, 2, 3}, 2: {4}, 3: {2}, 4: {3}, 5: {5}}
SAY_IDS = ([f"{i:03d}" for i in range(1, 180) if i not in (46, 99)]
           + ["061a", "061b", "079a", "103a"])
DEMO_KEYS = ["open", "happy1", "happy2", "happy3", "happy4", "dead"]
TIL_FRAMES = {"land.til": 44, "hero.til": 16, "man1.til": 24, "man2.til": 24, "man3.til": 24,
              "war1.til": 16, "war2.til": 16, "war3.til": 16, "war4.til": 16, "enemy1.til": 21,
              "enemy2.til": 18, "enemy3.til": 24, "enemy4.til": 3, "fback.til": 2}
PICTURES = ["logo.dta", "open1.dta", "open2.dta", "dead.dta", "end1.dta", "end2.dta", "end3.dta", "end4.dta"]
SOUNDS = ["1.wav", "2.wav", "hit.wav", "m.wav"]
MUSIC = ["o.mid", "t.mid", "f.mid", "end.mid"]
TEXT_PAIRS = [(15, 1, "menus"), (4, 1, "menu highlight"), (15, 0, "messages"), (0, 8, "status page"),
              (0, 1, "battle panel names"), (10, 0, "story pages")]
MIN_CONTRAST = 2.5
# ground tiles that rise above their diamond (content/tiles.md) and hide what stands behind
TALL = {9, 10, 11, 12, 14, 15, 16, 17, 18, 23, 24, 25, 26, 27, 28, 36, 38}
GATE = 28
NEW_GAME = (9, 38, 58)                # map and cell where a new game puts the hero
JOINERS = {68: 1, 80: 2, 121: 3}      # character -> hero.dta record of the one who joins
# the story's items and how each is got: by talking to a character, opening a locked spot
# (with its key) or searching a treasure; used to prove which of them a player may miss
ITEM_WAYS = {15: ("talk", 112), 17: ("talk", 63), 18: ("talk", 74), 19: ("talk", 77),
             20: ("talk", 111), 21: ("lock", 30), 23: ("lock", 32), 25: ("talk", 95),
             26: ("lock", 34), 28: ("lock", 36), 30: ("lock", 38)}
ENDING = ["happy1", "happy2", "happy3", "happy4"]
TOWN_LIKENESS = 0.7                   # share of alike cells above which two towns are one layout

# ---------------------------------------------------------------- guidance (the story's talk rules)
TREASURE_FLAGS = {31: 4, 33: 7, 35: 11, 37: 13, 39: 15, 41: 17, 43: 19, 45: 21, 47: 23}
# a flag that can only be set once others are: the item chains of the story
IMPLIES = {2: {31}, 1: {2}, 24: {2}, 4: {2}, 3: {4}, 32: {27}, 5: {32}, 29: {5, 10, 12, 14},
           10: {11}, 12: {13}, 14: {15}, 8: {6}, 6: {7}}
# a place that can only be entered once a flag is set (map 8 by the bell of flag 2, map 25
# by the boatman under flag 29, map 26 by the shaman under flag 27)
PLACE_FLAGS = {8: {2}, 25: {29}, 26: {27}}
GUIDANCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "words", "guidance.txt")


def use_rules(rules):
    """Takes the engine's rules (the JSON of ravmel-headless --rules) as this checker's.

    TALK: (code, flags set, flags clear, lines shown, flags the talk sets), one row a
    path through the game's talk rule, the paths disjoint. USE: (kind, lines shown,
    the code in front, flags set) wherever an item of a kind does something."""
    global ENTRY, TRAVEL, ENTRANCE_LINES, ENCOUNTERS, TALK, USE, EQUIPMENT, ITEMS, MAGIC
    x, y = rules["place_entry"]
    ENTRY = (x + 8, y + 8)
    TRAVEL = [(t["name"], t["map"], t["x"], t["y"]) for t in rules["travel"]]
    ENTRANCE_LINES = {int(m) - 1: line for m, line in rules["entrance_lines"].items()}
    ENCOUNTERS = {int(m): types for m, types in rules["encounters"].items()}
    TALK = [(t["code"], set(t["on"]), set(t["off"]), t["lines"], set(t["sets"])) for t in rules["talk"]]
    USE = [(u["kind"], u["lines"], u["front"], set(u["sets"])) for u in rules["use"]]
    EQUIPMENT = [(x["map"], x["text"], x["price"], "w" if x["bag"] == "weapon" else "a", x["record"])
                 for x in rules["equipment_shops"]]
    ITEMS = [(x["map"], x["text"], x["record"]) for x in rules["item_shops"]]
    sorts = {"attack spell": "a", "defence spell": "d", "skill": "s"}
    MAGIC = [(x["text"], sorts[x["bag"]], x["record"]) for x in rules["magic_shops"]]


def engine_rules(data, headless=None, rules_file=None):
    """The rules from a file, or from the headless game run on the data directory."""
    if rules_file:
        with open(rules_file, encoding="utf-8") as f:
            return json.load(f)
    run = subprocess.run([headless, "--data", data, "--rules"], capture_output=True, timeout=120)
    if run.returncode != 0:
        raise OSError(f"{headless} --rules failed: {run.stderr.decode(errors='replace').strip()}")
    return json.loads(run.stdout)


def default_headless():
    """The headless game of the usual build, beside this tool's tree (build/)."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "build", "ravmel-headless")
    return path if os.access(path, os.X_OK) else None


def talk_row(code, flags):
    """The talk row a character follows when exactly `flags` are set."""
    return next((r for r in TALK if r[0] == code and r[1] <= flags and not r[2] & flags), None)


def uses_of(kind):
    return [u for u in USE if u[0] == kind]


def closure(flags):
    out, todo = set(flags), list(flags)
    while todo:
        for f in IMPLIES.get(todo.pop(), ()):
            if f not in out:
                out.add(f)
                todo.append(f)
    return out


def flag_text(on, off):
    return " ".join([f"+{f}" for f in sorted(on)] + [f"-{f}" for f in sorted(off)]) or "always"


def read_guidance(path):
    """The route's steps, their pointers, the things lines may speak of, and the 'about's."""
    steps, things, about, errors = [], {}, set(), []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        where = f"guidance.txt line {number}"
        words = line.split()
        try:
            if words[0] == "step":
                head, goal = line.split(":", 1)
                h = head.split()
                step = {"n": int(h[1]), "map": int(h[2]), "action": h[3:], "words": goal.strip().split("|"),
                        "pointers": [], "where": where}
                steps.append(step)
            elif words[0] == "thing":
                opts = dict(zip(words[2::2], words[3::2]))
                things[words[1]] = {"given": int(opts["given"]), "used": opts.get("used"),
                                    "kind": int(opts["kind"]) if "kind" in opts else None}
            elif words[0] == "about":
                about.add((words[1], words[2]))
            elif words[0] == "page":
                steps[-1]["pointers"].append({"line": words[1], "page": True, "where": where})
            elif len(words) >= 3 and words[1] == "by":
                p = {"line": words[0], "where": where}
                if words[2] == "use":
                    p["use"] = int(words[3])
                else:
                    p["by"] = int(words[2])
                    flags = words[4:] if len(words) > 3 and words[3] == "when" else None
                    if flags is None:
                        raise ValueError("a character's line needs 'when FLAGS'")
                    p["on"] = {int(f[1:]) for f in flags if f.startswith("+")}
                    p["off"] = {int(f[1:]) for f in flags if f.startswith("-")}
                steps[-1]["pointers"].append(p)
            else:
                raise ValueError("not a step, pointer, thing or about")
        except (ValueError, IndexError, KeyError) as e:
            errors.append(f"{where}: {e}")
    return steps, things, about, errors


def s8(b):
    return b - 256 if b > 127 else b


def cstr(field):
    return field.split(b"\0", 1)[0].decode("cp949", "replace")


def named(blob, field, layout):
    """A text field of a record, by its name."""
    return get(blob, field, layout).decode("cp949", "replace")


def menu_name(text):
    return text.split(":", 1)[0].replace(" ", "")


class Checker:
    def __init__(self, data):
        self.data = data
        self.errors = []
        self.files = {}

    def fail(self, where, message):
        self.errors.append(f"{where}: {message}")

    def read(self, name, size=None, at_least=None):
        if name in self.files:
            return self.files[name]
        path = os.path.join(self.data, name)
        if not os.path.exists(path):
            self.fail(name, "missing")
            self.files[name] = None
            return None
        with open(path, "rb") as f:
            blob = f.read()
        if size is not None and len(blob) != size:
            self.fail(name, f"{len(blob)} bytes, must be {size}")
            blob = None
        elif at_least is not None and len(blob) < at_least:
            self.fail(name, f"{len(blob)} bytes, must be at least {at_least}")
            blob = None
        self.files[name] = blob
        return blob

    # ------------------------------------------------------------------ art and sound
    def check_art(self):
        pal = self.read("112.pal", at_least=786)
        if pal:
            colours = [tuple(pal[18 + 3 * i:21 + 3 * i]) for i in range(256)]
            if any(v > 63 for c in colours for v in c):
                self.fail("112.pal", "values above 63 (the palette is 6-bit)")
            expect = {0: "black", 1: "blue", 4: "red", 8: "dark grey", 10: "light green", 15: "white"}
            tests = {0: lambda r, g, b: r + g + b < 12, 1: lambda r, g, b: b > r + 8 and b > g + 8,
                     4: lambda r, g, b: r > g + 16 and r > b + 16,
                     8: lambda r, g, b: abs(r - g) < 8 and abs(g - b) < 8 and 12 <= r <= 40,
                     10: lambda r, g, b: g > r + 12 and g > b + 12 and g > 40,
                     15: lambda r, g, b: min(r, g, b) > 55}
            for i, test in tests.items():
                if not test(*colours[i]):
                    self.fail("112.pal", f"entry {i} {colours[i]} is not {expect[i]} (the classic 16 colours)")
            for fg, bg, use in TEXT_PAIRS:
                ratio = contrast(colours[fg], colours[bg])
                if ratio < MIN_CONTRAST:
                    self.fail("112.pal", f"colour {fg} on {bg} ({use}) has contrast {ratio:.1f}, "
                                         f"needs {MIN_CONTRAST}")
        for name, count in TIL_FRAMES.items():
            blob = self.read(name)
            if blob is None:
                continue
            frames = til_frames(blob, count)
            if len(frames) < count:
                self.fail(name, f"holds {len(frames)} whole frames, must hold {count}")
            elif name == "land.til":
                for n, (w, h) in enumerate(frames):
                    if w != 32 or h < 16:
                        self.fail(name, f"tile {n} is {w}x{h}, must be 32 wide and at least 16 high")
        overlay = self.picture("back.pcx")
        if overlay:
            for (x, y, what) in [(320, 61, "field view top"), (66, 188, "field view left"),
                                 (574, 188, "field view right"), (320, 315, "field view bottom"),
                                 (221, 100, "battle grid"), (461, 160, "battle grid")]:
                if overlay[y * 640 + x] != 255:
                    self.fail("back.pcx", f"pixel ({x}, {y}) of the {what} is not transparent (255)")
        for name in PICTURES:
            self.picture(name)
        for name in SOUNDS:
            blob = self.read(name)
            if blob and not (blob[:4] == b"RIFF" and blob[8:12] == b"WAVE"):
                self.fail(name, "not a RIFF WAVE file")
        for name in MUSIC:
            blob = self.read(name)
            if blob and blob[:4] != b"MThd":
                self.fail(name, "not a standard MIDI file")

    def picture(self, name):
        blob = self.read(name, at_least=129)
        if blob is None:
            return None
        last_col, last_row = struct.unpack_from("<ii", blob, 12)
        if (last_col + 1) * (last_row + 1) != 640 * 480:
            self.fail(name, f"header gives {last_col + 1}x{last_row + 1} pixels, must be 640x480")
            return None
        pixels = decode_rle(blob)
        if len(pixels) < 640 * 480:
            self.fail(name, f"codes {len(pixels)} pixels, must code 307200")
            return None
        return pixels

    # ------------------------------------------------------------------ maps
    def load_maps(self):
        self.ground, self.objects = {}, {}
        fd, fo = self.read("field.dta", 8 * CELLS), self.read("field.ojt", 8 * CELLS)
        for m in range(8):
            if fd and fo:
                self.ground[m] = fd[m * CELLS:(m + 1) * CELLS]
                self.objects[m] = bytearray(s8(b) & 0xFF for b in fo[m * CELLS:(m + 1) * CELLS])
        for m in range(8, 27):
            g, o = self.read(f"{m - 8}.dta", CELLS), self.read(f"{m - 8}.ojt", CELLS)
            if g and o:
                self.ground[m], self.objects[m] = g, bytearray(o)
        npc = self.read("npc.dta", 27 * 200)
        self.npcs = {m: [] for m in range(27)}
        if npc:
            for m in range(27):
                for i in range(20):
                    r = nth_record(npc, NPC, m * 20 + i)
                    c = {name: get(r, name, NPC) for name in ("x", "y", "xLimit", "yLimit", "xFloor", "yFloor",
                                                              "pose", "id")}
                    if c["id"] > 61:
                        self.npcs[m].append(dict(c, base=get(r, "spriteBase", NPC), slot=i))
                    elif c["id"] != 0:
                        self.fail(f"npc.dta map {m} record {i}", f"id {c['id']} is not a character (62..121)")

    def obj(self, m, x, y):
        return s8(self.objects[m][y * SIDE + x])

    def where(self, m, x=None, y=None):
        name = f"field region {m}" if m < 8 else f"map {m} ({m - 8}.ojt)"
        return name if x is None else f"{name} cell ({x}, {y})"

    def character_cells(self, m):
        return {(c["x"], c["y"]): c for c in self.npcs[m]}

    def check_characters(self):
        for m in range(27):
            if m not in self.objects:
                continue
            seen = {}
            for c in self.npcs[m]:
                x, y, w = c["x"], c["y"], f"npc.dta map {m} character {c['id']}"
                if not (0 <= x < SIDE and 0 <= y < SIDE):
                    self.fail(w, f"stands outside the map at ({x}, {y})")
                    continue
                if not (c["xFloor"] < x < c["xLimit"] and c["yFloor"] < y < c["yLimit"]):
                    self.fail(w, f"starts at ({x}, {y}) outside its limits")
                if self.obj(m, x, y) != 0:
                    self.fail(w, f"starts on ({x}, {y}), which holds object {self.obj(m, x, y)}")
                if (x, y) in seen:
                    self.fail(w, f"starts on the cell of character {seen[(x, y)]}")
                seen[(x, y)] = c["id"]
                if not (0 <= c["pose"] <= 7) or not (0 <= c["base"] <= 84 and c["base"] % 4 == 0):
                    self.fail(w, f"pose {c['pose']} or figure base {c['base']} out of range")

    def free(self, m, x, y, characters=True):
        if not (0 <= x < SIDE and 0 <= y < SIDE) or self.obj(m, x, y) != 0:
            return False
        return not (characters and (x, y) in self.character_cells(m))

    def jumps(self, m, x, y, leap=True):
        """Cells the hero reaches from (x, y) by talking or (with leap) by the winged item."""
        out = []
        for c in self.npcs[m]:
            if abs(c["x"] - x) + abs(c["y"] - y) != 1:
                continue
            row = {92: 28, 93: 28, 94: 32}.get(c["id"])
            if row is not None:
                out.append((x, row))
            if c["id"] == 114 and leap:
                out.append((x, y - 3))
            if c["id"] == 115 and leap:
                out.append((x, y + 3))
        return out

    def flood(self, m, starts, leap=True, absent=tuple(JOINERS)):
        """The cells of map m the hero can stand on, from the given cells; characters
        that wander are passed, characters that stand still block, except those listed
        as absent (by default the ones who join the party and leave the map when talked
        to, so that they never shut anyone out for good)."""
        still = {(c["x"], c["y"]) for c in self.npcs[m]
                 if c["xLimit"] - c["xFloor"] <= 2 and c["yLimit"] - c["yFloor"] <= 2
                 and c["id"] not in absent}
        seen = set()
        todo = deque(s for s in starts if self.free(m, *s, characters=False))
        seen.update(todo)
        while todo:
            x, y = todo.popleft()
            steps = [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)] + self.jumps(m, x, y, leap)
            for nx, ny in steps:
                if (nx, ny) in seen or (nx, ny) in still:
                    continue
                if 8 <= nx <= 58 and 8 <= ny <= 58 and self.free(m, nx, ny, characters=False):
                    seen.add((nx, ny))
                    todo.append((nx, ny))
        return seen

    def reachable_next_to(self, reach, x, y):
        return any((x + dx, y + dy) in reach for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    def check_field_edges(self):
        if not all(m in self.objects for m in range(8)):
            return
        for m in range(8):
            for i in range(8, 59):
                if m % 2 == 0 and self.obj(m, 7, i) == 0:
                    self.fail(self.where(m, 7, i), "open on the west edge of the field")
                if m % 2 == 1 and self.obj(m, 59, i) == 0:
                    self.fail(self.where(m, 59, i), "open on the east edge of the field")
                if m < 2 and self.obj(m, i, 7) == 0:
                    self.fail(self.where(m, i, 7), "open on the north edge of the field")
                if m >= 6 and self.obj(m, i, 59) == 0:
                    self.fail(self.where(m, i, 59), "open on the south edge of the field")
        # inner edges: a free cell over an edge must land on a free cell of the neighbour
        pairs = [(m, m + 1, "east") for m in (0, 2, 4, 6)] + [(m, m + 2, "south") for m in range(6)]
        for a, b, side in pairs:
            opened = 0
            for i in range(8, 59):
                if side == "east":
                    out_a, land_b = (59, i), (9, i)
                    out_b, land_a = (7, i), (57, i)
                else:
                    out_a, land_b = (i, 59), (i, 9)
                    out_b, land_a = (i, 7), (i, 57)
                if self.obj(a, *out_a) == 0:
                    opened += 1
                    if not self.free(b, *land_b):
                        self.fail(self.where(a, *out_a), f"leads {side} onto region {b} cell {land_b}, which is not free")
                if self.obj(b, *out_b) == 0 and not self.free(a, *land_a):
                    self.fail(self.where(b, *out_b), f"leads back onto region {a} cell {land_a}, which is not free")
            if opened == 0:
                self.fail(f"field regions {a} and {b}", "no way across their common edge")

    def field_reach(self):
        """All cells of the field reachable from the start, across region edges."""
        start = (5, 39 + 8, 30 + 8)
        seen, todo = {start}, deque([start])
        while todo:
            m, x, y = todo.popleft()
            steps = [(m, x + 1, y), (m, x - 1, y), (m, x, y + 1), (m, x, y - 1)]
            steps += [(m, jx, jy) for jx, jy in self.jumps(m, x, y)]
            for nm, nx, ny in steps:
                if not self.free(nm, nx, ny, characters=False):
                    continue
                if nx > 58:
                    nm, nx = nm + 1, nx - 50
                elif nx < 8:
                    nm, nx = nm - 1, nx + 50
                elif ny > 58:
                    nm, ny = nm + 2, ny - 50
                elif ny < 8:
                    nm, ny = nm - 2, ny + 50
                if not 0 <= nm < 8 or not self.free(nm, nx, ny, characters=False):
                    continue
                if (nm, nx, ny) not in seen:
                    seen.add((nm, nx, ny))
                    todo.append((nm, nx, ny))
        return {m: {(x, y) for (mm, x, y) in seen if mm == m} for m in range(8)}

    def check_places(self, reach):
        for m in range(8, 27):
            if m not in self.objects:
                continue
            r = reach[m]
            if not self.free(m, *ENTRY):
                self.fail(self.where(m, *ENTRY), "the cell a place is entered on is not free")
            for (x, y) in r:
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if not (8 <= nx <= 58 and 8 <= ny <= 58) and self.obj(m, nx, ny) == 0:
                        self.fail(self.where(m, nx, ny), "open at the edge of a place: the hero would walk off the map")
            near = [self.obj(m, ENTRY[0] + dx, ENTRY[1] + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            if m == 8:
                if 7 not in [self.obj(m, x, y) for x in range(SIDE) for y in range(SIDE)
                             if self.reachable_next_to(r, x, y)]:
                    self.fail(self.where(m), "no reachable object 7 where the way out works")
            elif EXIT not in near:
                self.fail(self.where(m, *ENTRY), "no exit (code 24) next to the entry cell")

    def check_map_objects(self, reach):
        places = {}
        for m in sorted(self.objects):
            for y in range(SIDE):
                for x in range(SIDE):
                    o = self.obj(m, x, y)
                    if 8 <= o <= 47 or o == 7:
                        places.setdefault(o, []).append((m, x, y))
        for code in list(range(30, 48)):
            spots = {(m, x, y) if m >= 8 else (-1, 50 * (m % 2) + x, 50 * (m // 2) + y)
                     for m, x, y in places.get(code, [])}
            kind = "treasure" if code % 2 else "locked spot"
            if len(spots) != 1:
                self.fail(f"object {code}", f"the {kind} is placed {len(spots)} times, must be once")
        for code in range(8, 24):
            if not places.get(code):
                self.fail(f"object {code}", f"no entrance to map {code + 1}")
        for code, spots in places.items():
            if not (8 <= code <= 23 or 30 <= code <= 47 or code == 7):
                continue
            field = {}
            for m, x, y in spots:
                if m < 8:   # one world cell shows in up to four regions; once is enough
                    wx, wy = 50 * (m % 2) + x, 50 * (m // 2) + y
                    field[(wx, wy)] = field.get((wx, wy), False) or self.reachable_next_to(reach[m], x, y)
                elif not self.reachable_next_to(reach[m], x, y):
                    self.fail(self.where(m, x, y), f"object {code} cannot be reached")
            for (wx, wy), ok in field.items():
                if not ok:
                    self.fail(f"field world cell ({wx}, {wy})", f"object {code} cannot be reached")
        if not any(m < 8 for m, x, y in places.get(7, [])):
            self.fail("object 7", "no standing place for the way into map 8 on the field")
        self.places = places

    def check_travel(self, reach, say):
        for name, m, px, py in TRAVEL:
            x, y = px + 8, py + 8
            w = f"travel to {name}: " + self.where(m, x, y)
            if m not in self.objects:
                continue
            if not self.free(m, x, y):
                self.fail(w, "lands on a cell that is not free")
                continue
            if (x, y) not in reach[m]:
                self.fail(w, "lands where the hero cannot walk on")
            if m >= 8:
                continue
            near = [self.obj(m, x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            towns = [o for o in near if o in ENTRANCE_LINES]
            if not towns:
                self.fail(w, "no town entrance next to it")
            elif say is not None and not any(name in "".join(say.get(ENTRANCE_LINES[o], [])) for o in towns):
                self.fail(w, f"the entrance next to it does not say it leads into {name}")

    def check_jumps(self):
        for m in self.objects:
            for c in self.npcs[m]:
                rows = {92: 28, 93: 28, 94: 32}
                if c["id"] not in rows and c["id"] not in (114, 115):
                    continue
                box = [(x, y) for x in range(c["xFloor"] + 1, c["xLimit"]) for y in range(c["yFloor"] + 1, c["yLimit"])]
                for cx, cy in box:
                    for hx, hy in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                        if not self.free(m, hx, hy) or (hx, hy) in box:
                            continue
                        if c["id"] in rows:
                            land = (hx, rows[c["id"]])
                        else:
                            land = (hx, hy - 3) if c["id"] == 114 else (hx, hy + 3)
                        if not (8 <= land[1] <= 58) or not self.free(m, *land):
                            self.fail(f"character {c['id']} on " + self.where(m, cx, cy),
                                      f"talked to from ({hx}, {hy}) it puts the hero on {land}, which is not free")

    def check_people(self, reach):
        placed = {}
        for m in self.objects:
            for c in self.npcs[m]:
                placed.setdefault(c["id"], []).append(m)
                box = [(x, y) for x in range(c["xFloor"] + 1, c["xLimit"]) for y in range(c["yFloor"] + 1, c["yLimit"])]
                if not any(self.reachable_next_to(reach[m], x, y) for x, y in box):
                    self.fail(f"character {c['id']} on " + self.where(m, c["x"], c["y"]), "cannot be reached")
        for code in range(62, 122):
            if code not in placed:
                self.fail(f"character {code}", "stands on no map")
        for code, maps, what in [(116, range(9, 19), "inn"), (117, range(9, 18), "weapon shop"),
                                 (118, range(9, 18), "training hall"), (119, range(9, 18), "magic shop"),
                                 (120, range(9, 18), "item shop")]:
            for m in maps:
                if m not in placed.get(code, []):
                    self.fail(f"map {m}", f"has a {what} but no keeper (character {code})")
        for code, m in [(113, 25), (112, None), (89, None), (96, None), (70, None)]:
            if m is not None and m not in placed.get(code, []):
                self.fail(f"character {code}", f"must stand on map {m}")

    def check_maps(self, say):
        self.load_maps()
        if len(self.objects) < 27:
            return
        self.check_characters()
        self.check_field_edges()
        reach = self.field_reach()
        for m in range(8, 27):
            starts = [ENTRY] + ([(38, 58), (13, 17)] if m == 9 else [])
            reach[m] = self.flood(m, starts)
        self.check_places(reach)
        self.check_map_objects(reach)
        self.check_travel(reach, say)
        self.check_jumps()
        self.check_people(reach)
        self.check_story(reach)
        self.check_first_screens()
        self.check_towns_differ()
        self.check_shrine_join()
        self.check_ending(reach)
        if (47, 38) not in reach[5]:
            self.fail(self.where(5, 47, 38), "the new game's way out of map 9 lands where the hero cannot walk on")
        elif not any(o == 8 for o in [self.obj(5, 47 + dx, 38 + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]):
            self.fail(self.where(5, 47, 38), "the new game's way out of map 9 is not next to its entrance")
        if (38, 58) not in reach[9]:
            self.fail(self.where(9, 38, 58), "the new game starts on a cell that is not free")

    # ------------------------------------------------------------------ the story
    def check_story(self, field_reach, shun=(), report=True):
        """Plays the story's flag chain on the maps: from a new game, what can be reached,
        talked to, searched and used, until nothing more happens. The final foe must be
        reached with the hand-over done. Characters who join block their cell until
        talked to. shun: ways the player never takes, ("talk", code), ("lock", code) or
        ("treasure", code); with report False the result (can the story be finished)
        is returned instead of reported."""
        items = self.records("item.dta", INVENTORY, 41)
        if not items or not all(m in self.objects for m in range(27)):
            return None
        kind = lambda record: get(items[record], "kind", INVENTORY)
        held, flags, opened, joined = {}, set(), set(), set()

        def give(record):
            held[kind(record)] = held.get(kind(record), 0) + 1

        def has(k):
            return held.get(k, 0) > 0

        def take(k):
            held[k] -= 1

        if not hasattr(self, "floods"):
            self.floods, self.cells = {}, {}
            for m in range(27):
                for y in range(SIDE):
                    for x in range(SIDE):
                        self.cells.setdefault((m, self.obj(m, x, y)), []).append((x, y))

        def cells_of(m, code):
            return self.cells.get((m, code), [])

        def near(reach, cell):
            return self.reachable_next_to(reach, *cell)

        def people(m, reach):
            return {c["id"] for c in self.npcs[m]
                    if any(near(reach, (x, y)) for x in range(c["xFloor"] + 1, c["xLimit"])
                           for y in range(c["yFloor"] + 1, c["yLimit"]))}
        places = {m for m in range(8)}
        for step in range(200):
            before = (dict(held), set(flags), set(places), set(joined))
            reach = {m: field_reach[m] for m in range(8)}
            for m in range(8, 27):
                if m in places:
                    key = (m, has(29), frozenset(joined & {c["id"] for c in self.npcs[m]}))
                    if key not in self.floods:
                        self.floods[key] = self.flood(m, [ENTRY] + ([(38, 58), (13, 17)] if m == 9 else []),
                                                      leap=key[1], absent=key[2])
                    reach[m] = self.floods[key]
            for m in sorted(reach):
                r = reach[m]
                for code in range(8, 24):
                    if any(near(r, c) for c in cells_of(m, code)):
                        places.add(code + 1)
                if has(26) and any(near(r, c) for c in cells_of(m, 7)) and m != 8:
                    take(26)
                    places.add(8)
                for code, record in TREASURES.items():
                    if ("treasure", code) in shun:
                        continue
                    if code not in opened and any(near(r, c) for c in cells_of(m, code)):
                        opened.add(code)
                        give(record)
                for code, record in LOCKS.items():
                    if ("lock", code) in shun:
                        continue
                    if code not in opened and has(code + 1) and any(near(r, c) for c in cells_of(m, code)):
                        opened.add(code)
                        take(code + 1)
                        give(record)
                        flags.add({34: 10, 36: 12, 38: 14}.get(code, -code))
                who = {c for c in people(m, r) if ("talk", c) not in shun}
                joined |= who & set(JOINERS)
                for code, record, flag in [(63, 17, 31), (77, 19, 1), (95, 25, 9), (112, 15, 32)]:
                    if code in who and flag not in flags:
                        flags.add(flag)
                        give(record)
                if 74 in who and 0 not in flags and 2 not in flags:
                    flags.add(0)
                    give(18)
                if 111 in who and has(25) and 2 not in flags:
                    take(25)
                    give(20)
                    flags.add(2)
                if 70 in who:
                    if 5 not in flags and 27 not in flags:
                        flags.add(27)
                    if 5 not in flags and has(30):
                        take(30)
                        flags.add(5)
                    if 5 in flags and {10, 12, 14} <= flags and 29 not in flags and all(has(k) for k in (34, 36, 38)):
                        for k in (34, 36, 38):
                            take(k)
                        flags.add(29)
                if 84 in who and has(32) and 8 not in flags:
                    take(32)
                    flags.add(8)
                if 89 in who and 27 in flags:
                    places.add(26)
                if 96 in who and 29 in flags:
                    places.add(25)
                if m == 25 and 113 in who and 29 in flags:
                    flags.add(30)
            if 30 in flags:
                break
            if (held, flags, places, joined) == before:
                break
        if not report:
            return 30 in flags
        if 8 in places and not (has(27) or self.reachable_exit(8)):
            self.fail(self.where(8), "entered with the bell, it has no way out")
        if 30 not in flags:
            stuck = ", ".join(f"flag {f}" for f in sorted(f for f in flags if f >= 0))
            missing = [m for m in range(8, 27) if m not in places]
            self.fail("story", f"cannot be finished: it stops with {stuck or 'no flags'}; "
                               f"never reached: maps {missing}")

    def reachable_exit(self, m):
        reach = self.flood(m, [ENTRY])
        return any(self.reachable_next_to(reach, x, y) for y in range(SIDE) for x in range(SIDE)
                   if self.obj(m, x, y) == EXIT)

    # ------------------------------------------------------------------ what the player sees and keeps
    def hides(self, m, x, y, reach):
        """The first tall tile drawn after cell (x, y) that covers a figure standing on
        it: the cells up to three steps south and east (the view is drawn back to front,
        south-west and south-east being towards the viewer)."""
        for b in range(4):
            for a in range(4):
                if (a or b) and a + b <= reach and 0 <= x + a < SIDE and 0 <= y + b < SIDE:
                    if self.ground[m][(y + b) * SIDE + x + a] in TALL:
                        return (x + a, y + b)
        return None

    def check_first_screens(self):
        """The hero is seen whole where a new game starts and where he enters any place,
        and a town's gate, beside the entry, is not hidden by what stands in front of it."""
        starts = [NEW_GAME] + [(m, *ENTRY) for m in range(8, 27)]
        for m, x, y in starts:
            cover = self.hides(m, x, y, 3)
            if cover:
                self.fail(self.where(m, *cover), f"tile {self.ground[m][cover[1] * SIDE + cover[0]]} is tall and "
                                                 f"hides the hero standing on ({x}, {y})")
        for m in range(9, 19):
            gates = [(ENTRY[0] + dx, ENTRY[1] + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                     if self.obj(m, ENTRY[0] + dx, ENTRY[1] + dy) == EXIT]
            if not gates:
                continue
            gx, gy = gates[0]
            if self.ground[m][gy * SIDE + gx] != GATE:
                self.fail(self.where(m, gx, gy), f"the way out beside the entry is drawn as tile "
                                                 f"{self.ground[m][gy * SIDE + gx]}, not as the gate ({GATE})")
            # in front of the gate: the cell on the town's side if that side is drawn (a gate
            # in a west or north wall shows its face to the town), and the diagonal below
            d = (ENTRY[0] - gx, ENTRY[1] - gy)
            front = [(1, 1), (2, 1), (1, 2), (2, 2)] + ([(1, 0)] if d[1] == 0 else [(0, 1)])
            for a, b in front:
                cx, cy = gx + a, gy + b
                if 0 <= cx < SIDE and 0 <= cy < SIDE and self.ground[m][cy * SIDE + cx] in TALL:
                    self.fail(self.where(m, cx, cy), f"tile {self.ground[m][cy * SIDE + cx]} is tall and "
                                                     f"covers the gate on ({gx}, {gy})")

    def check_towns_differ(self):
        """Each town is a layout of its own: of the cells that are not forest or mountain in
        either of two towns, less than TOWN_LIKENESS hold the same ground in both; and no
        keeper of a service stands on the same cell in more than two towns."""
        wild = {9, 10, 11}
        cells = {m: {(x, y): self.ground[m][y * SIDE + x] for y in range(8, 59) for x in range(8, 59)
                     if self.ground[m][y * SIDE + x] not in wild} for m in range(9, 19)}
        for a in range(9, 19):
            for b in range(a + 1, 19):
                both = set(cells[a]) | set(cells[b])
                same = sum(1 for k in both if cells[a].get(k) == cells[b].get(k))
                if both and same / len(both) >= TOWN_LIKENESS:
                    self.fail(f"maps {a} and {b}", f"{100 * same // len(both)}% of their town cells are alike: "
                                                   f"each town needs a layout of its own")
        for code in range(116, 121):
            spots = {}
            for m in range(9, 19):
                for c in self.npcs[m]:
                    if c["id"] == code:
                        spots.setdefault((c["x"], c["y"]), []).append(m)
            for cell, maps in spots.items():
                if len(maps) > 2:
                    self.fail(f"character {code}", f"stands on {cell} in maps {maps}: keepers stand where each town puts them")

    def check_shrine_join(self):
        """Once in the old shrine (map 8), whose way in is one-way, the party cannot leave
        or reach the spirit with the return bell without passing the sorcerer (80), who
        joins when talked to: he cannot be left behind; and past him a plain exit leads
        out, so the return bell is never the only way."""
        m, code = 8, 80
        cell = next(((c["x"], c["y"]) for c in self.npcs[m] if c["id"] == code), None)
        if cell is None:
            self.fail(self.where(m), f"character {code} does not stand in the shrine")
            return
        reach = self.flood(m, [ENTRY], absent=())
        if not self.reachable_next_to(reach, *cell):
            self.fail(self.where(m, *cell), f"character {code} cannot be reached from the entry")
        ways_out = [(x, y) for y in range(SIDE) for x in range(SIDE)
                    if self.obj(m, x, y) == EXIT and self.reachable_next_to(reach, x, y)]
        ways_out += [(c["x"], c["y"]) for c in self.npcs[m]
                     if c["id"] == 77 and self.reachable_next_to(reach, c["x"], c["y"])]
        for x, y in ways_out:
            self.fail(self.where(m, x, y), f"a way out of the shrine (exit or the spirit with the return bell) "
                                           f"is reached without passing character {code}, who could be left behind")
        # past him, a plain exit: leaving never needs the return bell, so a full bag that
        # makes the party give up its slot cannot shut them in
        past = self.flood(m, [ENTRY], absent=(code,))
        if not any(self.obj(m, x, y) == EXIT and self.reachable_next_to(past, x, y)
                   for y in range(SIDE) for x in range(SIDE)):
            self.fail(self.where(m), "the only way out of the shrine is the return bell: a full bag would make "
                                     "the party give up its slot and shut them in")

    def missable(self, field_reach):
        """The companions and story items a player can finish the game without: the story
        is played again with the one way each is got never taken."""
        heroes = self.records("hero.dta", HERO, 4)
        items = self.records("item.dta", INVENTORY, 41)
        if not heroes or not items:
            return {}
        out = {}
        for code, record in JOINERS.items():
            if self.check_story(field_reach, shun={("talk", code)}, report=False):
                out[named(heroes[record], "name", HERO)] = f"who joins at character {code}"
        for record, way in ITEM_WAYS.items():
            if self.check_story(field_reach, shun={way}, report=False):
                out[named(items[record], "name", INVENTORY)] = f"item {record}, got by {way[0]} {way[1]}"
        return out

    def check_ending(self, field_reach):
        """The ending's pages speak only of companions and items every finished game has."""
        blob = self.read("demo.txt")
        if blob is None or not self.check_story(field_reach, report=False):
            return
        lines = blob.decode("cp949", "replace").split("\n")
        pages = {}
        for key in ENDING:
            if key in lines:
                at = lines.index(key) + 1
                end = next((j for j in range(at, len(lines)) if lines[j].startswith(".")), len(lines))
                pages[key] = " ".join(lines[at:end])
        for name, what in sorted(self.missable(field_reach).items()):
            for key, text in pages.items():
                if name in text:
                    self.fail(f"demo.txt section {key}", f"speaks of {name} ({what}), "
                                                         f"whom or which a player can finish the game without")

    # ------------------------------------------------------------------ tables
    def records(self, name, layout, count):
        """The records of a data table of `layout` (read them by its names); None
        (and the file named) when it holds fewer than count."""
        blob = self.read(name, at_least=size_of(layout) * count)
        if blob is None:
            return None
        return records_of(blob, layout)

    def check_tables(self):
        items = self.records("item.dta", INVENTORY, 41)
        weapons = self.records("awepon.dta", WEAPON, 17)
        armour = self.records("dwepon.dta", ARMOUR, 26)
        attack = self.records("amagic.dta", ATTACK, 11)
        defence = self.records("dmagic.dta", DEFENCE, 13)
        skills = self.records("pilsal.dta", SKILL, 8)
        heroes = self.records("hero.dta", HERO, 4)
        enemies = self.records("enemy.dta", ENEMY, 23)
        install = self.read("install.dta", 4207)
        if items:
            for m, text, record in ITEMS:
                r = items[record]
                name, kind = named(r, "name", INVENTORY), get(r, "kind", INVENTORY)
                if name != menu_name(text):
                    self.fail(f"item.dta record {record}", f"named '{name}', the shop of map {m} sells '{menu_name(text)}'")
                if not 19 <= kind <= 23:
                    self.fail(f"item.dta record {record}", f"kind {kind}: shop goods are food and remedies (19..23)")
            kinds = {}
            for n in GIFTS:
                kinds.setdefault(get(items[n], "kind", INVENTORY), []).append(n)
                if get(items[n], "kind", INVENTORY) == 0 or get(items[n], "count", INVENTORY) < 1:
                    self.fail(f"item.dta record {n}", "a gift of the story is empty")
            for kind, what in STORY_KINDS.items():
                if kind not in kinds:
                    self.fail("item.dta", f"no gift of the story has kind {kind} ({what})")
            for code, record in TREASURES.items():
                if get(items[record], "kind", INVENTORY) != code:
                    self.fail(f"item.dta record {record}", f"kind {get(items[record], 'kind', INVENTORY)}: treasure "
                                                           f"{code} must hold the key of kind {code}")
            pieces = sorted(get(items[n], "kind", INVENTORY) for n in (26, 28, 30))
            if pieces != [34, 36, 38]:
                self.fail("item.dta records 26, 28, 30", f"kinds {pieces}: the three hand-over pieces must be 34, 36, 38")
        if weapons and armour:
            for m, text, price, bag, record in EQUIPMENT:
                table, layout = (weapons, WEAPON) if bag == "w" else (armour, ARMOUR)
                name_size = size_of(dict((n, k) for n, k, _ in layout)["name"])
                r = table[record]
                file = "awepon.dta" if bag == "w" else "dwepon.dta"
                name, want = named(r, "name", layout), menu_name(text)
                if m == 16 and record == 4:
                    continue  # the shop of map 16 sells hat record 4 under another name and price
                fits = name == want or (len(want.encode("cp949")) > name_size - 1 and name in want)
                if not fits:
                    self.fail(f"{file} record {record}", f"named '{name}', the shop of map {m} sells '{want}'")
                if get(r, "price", layout) != price:
                    self.fail(f"{file} record {record}", f"price {get(r, 'price', layout)}, the shop of map {m} asks {price}")
            for n, r in enumerate(weapons[:17]):
                name, kind = named(r, "name", WEAPON), get(r, "kind", WEAPON)
                want = WEAPON_CLASS.get(name)
                if not 1 <= kind <= 5 or (want and kind != want):
                    self.fail(f"awepon.dta record {n}", f"'{name}' has class {kind}" + (f", must be {want}" if want else ""))
            for n in range(26):
                if get(armour[n], "kind", ARMOUR) == 0:
                    self.fail(f"dwepon.dta record {n}", "empty (kind 0)")
        for table, file, layout, names in [(attack, "amagic.dta", ATTACK, "a"), (defence, "dmagic.dta", DEFENCE, "d"),
                                           (skills, "pilsal.dta", SKILL, "s")]:
            if not table:
                continue
            for text, sort, record in MAGIC:
                if sort != names:
                    continue
                name = named(table[record], "name", layout)
                if name != menu_name(text):
                    self.fail(f"{file} record {record}", f"named '{name}', the magic shop sells '{menu_name(text)}'")
        if defence:
            for n, r in enumerate(defence[:13]):
                if not 1 <= get(r, "kind", DEFENCE) <= 5:
                    self.fail(f"dmagic.dta record {n}", f"kind {get(r, 'kind', DEFENCE)} does nothing (1..5)")
        if attack:
            for n, r in enumerate(attack[:11]):
                if not 6 <= get(r, "kind", ATTACK) <= 10:
                    self.fail(f"amagic.dta record {n}", f"kind {get(r, 'kind', ATTACK)} does nothing in battle (6..10)")
        if skills:
            for n, r in enumerate(skills[:8]):
                if not 11 <= get(r, "kind", SKILL) <= 18:
                    self.fail(f"pilsal.dta record {n}", f"kind {get(r, 'kind', SKILL)} does nothing in battle (11..18)")
        if heroes and install:
            party = [record_of(install, f"heroes[{i}]") for i in range(4)]
            self.check_heroes("hero.dta", heroes[:4])
            self.check_heroes("install.dta", party)
        if enemies:
            self.check_enemies(enemies, install)

    def check_heroes(self, file, heroes):
        names = [named(h, "name", HERO) for h in heroes]
        if "바우" not in names:
            self.fail(file, "no hero is named 바우 (the pouch of kind 24 heals only him)")
        for i, name in enumerate(names):
            if not ends_in_vowel(name):
                self.fail(f"{file} hero {i} ({name})", "the name must end in a vowel: the game's own "
                                                      "texts put 가, 는 and 를 after it")
        classes = set()
        for i, h in enumerate(heroes):
            job, weapon_kind, figure = (get(h, f, HERO) for f in ("job", "weapon.kind", "battleFigure"))
            w = f"{file} hero {i} ({names[i]})"
            if job not in JOB_CLASSES:
                self.fail(w, f"job {job} is not 1..5")
                continue
            classes |= JOB_CLASSES[job]
            if weapon_kind not in JOB_CLASSES[job]:
                self.fail(w, f"carries a weapon of class {weapon_kind}, which the job cannot wield")
            if figure != 16 * i + 1:
                self.fail(w, f"battle figure {figure}, must be {16 * i + 1} (war{i + 1}.til)")
            if get(h, "hp", HERO) <= 0 or get(h, "hpMax", HERO) < get(h, "hp", HERO):
                self.fail(w, "hit points must be above 0 and at most their maximum")
        if classes != {1, 2, 3, 4, 5}:
            self.fail(file, f"the heroes' jobs wield only weapon classes {sorted(classes)}, not all five")

    def check_enemies(self, enemies, install):
        if get(enemies[0], "hp", ENEMY) != 0:
            self.fail("enemy.dta record 0", "the blank foe must have hp 0")
        power = {}
        for t in range(1, 23):
            r = enemies[t]
            hp, atk, dfn, reach, figure = (get(r, f, ENEMY) for f in ("hp", "attack", "defence", "reach", "figure"))
            if hp <= 0 or reach < 1:
                self.fail(f"enemy.dta record {t}", f"hp {hp} and reach {reach} must be above 0")
            if figure != 64 + 3 * (t - 1):
                self.fail(f"enemy.dta record {t}", f"figure {figure}, must be {64 + 3 * (t - 1)}")
            power[t] = hp * max(atk, 1)
        groups = [(maps, [t for m in maps for t in ENCOUNTERS[m]]) for maps in STORY_ORDER]
        means = [sum(power[t] for t in ts) / len(ts) for _, ts in groups]
        for (maps_a, _), (maps_b, _), a, b in zip(groups, groups[1:], means, means[1:]):
            if b <= a:
                self.fail("enemy.dta", f"the foes of maps {maps_b} are not stronger than those of maps {maps_a}")
        if power[22] < 4 * max(power[t] for t in range(1, 22)):
            self.fail("enemy.dta record 22", "the final foe is not much stronger than every other")
        if install:
            self.check_start(enemies, install)

    def check_start(self, enemies, install):
        """A fresh hero fights four of the strongest foes of the start region with his
        plain attack and the lowest roll, and must live through it."""
        h = record_of(install, "heroes[0]")
        hp = get(h, "hp", HERO)
        attack, defence = get(h, "attack", HERO) + get(h, "weapon.power", HERO), get(h, "defence", HERO)
        defence += sum(get(h, f"{piece}.power", HERO) for piece in ("armour", "shield", "hat", "shoes"))
        for t in ENCOUNTERS[5]:
            e = enemies[t]
            blow = max(1, get(e, "attack", ENEMY) - defence)
            cut = max(1, attack - get(e, "defence", ENEMY))
            left, taken = [get(e, "hp", ENEMY)] * 4, 0
            while left:
                left[0] -= cut
                if left[0] <= 0:
                    left.pop(0)
                taken += blow * len(left)
            if taken >= hp:
                self.fail(f"enemy.dta record {t}", f"four of them take {taken} of the starting hero's {hp} hp")

    # ------------------------------------------------------------------ words
    def check_say(self):
        blob = self.read("say.txt")
        if blob is None:
            return None
        lines = blob.split(b"\n")
        if lines and lines[-1] == b"":
            lines.pop()
        else:
            self.fail("say.txt", "the last line has no line end (its last byte would be cut)")
        entries = {}
        for ident in SAY_IDS:
            key = ident.encode()
            first = next((i for i, l in enumerate(lines) if key in l), None)
            if first is None:
                self.fail(f"say.txt id {ident}", "no entry")
                continue
            if lines[first].strip() != key:
                self.fail(f"say.txt id {ident}", f"first found on line {first + 1} '{lines[first].decode('cp949', 'replace')}', not its own header")
                continue
            text = []
            for j in range(first + 1, len(lines)):
                if j > first + 1 and lines[j].startswith(b"."):
                    break
                text.append(lines[j].decode("cp949", "replace"))
            else:
                self.fail(f"say.txt id {ident}", "the entry runs to the end of the file without a '.' line")
            if not text or not text[0].strip() or text[0].startswith("."):
                self.fail(f"say.txt id {ident}", "the entry has no text")
            elif len(text) % 5 == 0:
                self.fail(f"say.txt id {ident}", f"{len(text)} lines: the window would pause on a full page, "
                                                 "then wait on an empty one (the next key is lost)")
            entries[ident] = text
        for i, l in enumerate(lines):
            if len(l) > 72:
                self.fail(f"say.txt line {i + 1}", f"{len(l)} bytes, the window holds 72")
            if b"\r" in l:
                self.fail(f"say.txt line {i + 1}", "carriage return in a line")
        return entries

    def check_demo(self):
        blob = self.read("demo.txt")
        if blob is None:
            return
        lines = blob.split(b"\n")
        for key in DEMO_KEYS:
            first = next((i for i, l in enumerate(lines) if key.encode() in l), None)
            if first is None or lines[first].strip() != key.encode():
                self.fail(f"demo.txt section {key}", "missing, or first found on a line that is not its header")
                continue
            count = 0
            for j in range(first + 1, len(lines)):
                if j > first + 1 and lines[j].startswith(b"."):
                    break
                count += 1
                if len(lines[j]) > 78:
                    self.fail(f"demo.txt line {j + 1}", f"{len(lines[j])} bytes do not fit the screen")
            if count > 22:
                self.fail(f"demo.txt section {key}", f"{count} lines, the screen holds 22")

    # ------------------------------------------------------------------ guidance
    def check_guidance(self, say, path=GUIDANCE):
        """Plays the route of guidance.txt on the game's talk and use rules: each step is
        pointed to by a line the player meets before it, and every line that names a thing
        of the player's is said only where the flags prove the player has it."""
        if say is None or not hasattr(self, "npcs"):
            return
        if not os.path.exists(path):
            self.fail("guidance.txt", f"missing ({path})")
            return
        steps, things, about, errors = read_guidance(path)
        for e in errors:
            self.fail("guidance.txt", e)
        text = {ident: "\n".join(lines) for ident, lines in say.items()}
        maps_of = {}
        for m in range(27):
            for c in self.npcs[m]:
                maps_of.setdefault(c["id"], set()).add(m)
        flags, before = set(), []
        for i, s in enumerate(steps):
            w = f"guidance.txt step {s['n']}"
            if s["n"] != i + 1:
                self.fail(w, f"steps must be numbered 1, 2, ... (this is the {i + 1}th)")
            before.append(set(flags))
            act = s["action"]
            if act[0] == "talk":
                c = int(act[1])
                row = talk_row(c, flags)
                if row is None:
                    self.fail(w, f"character {c} has no talk row")
                    continue
                if "shows" in act and act[act.index("shows") + 1] not in row[3]:
                    self.fail(w, f"character {c} shows {'/'.join(row[3])} then, not {act[act.index('shows') + 1]}")
                flags |= row[4]
            elif act[0] == "use":
                kind, at = int(act[1]), int(act[3])
                rows = [u for u in uses_of(kind) if u[2] == at]
                if not rows:
                    self.fail(w, f"the item of kind {kind} does nothing in front of {at}")
                    continue
                flags |= rows[0][3]
            elif act[0] == "search":
                flags.add(TREASURE_FLAGS.get(int(act[1]), -1))
            elif act[0] != "walk":
                self.fail(w, f"unknown action '{act[0]}'")
        if steps and 30 not in flags:
            self.fail("guidance.txt", "the route never reaches the final battle (flag 30)")
        for i, s in enumerate(steps):
            visited = {t["map"] for t in steps[:i + 1]}
            if -1 in visited:
                visited |= set(range(8))
            if not s["pointers"]:
                self.fail(f"guidance.txt step {s['n']}", "no line points to it")
            for p in s["pointers"]:
                problem = self.pointer_problem(p, s, i, steps, before, text, visited, maps_of)
                if problem:
                    self.fail(f"guidance.txt step {s['n']} line {p['line']}", problem)
        for c, on, off, lines, sets in TALK:
            for m in sorted(maps_of.get(c, ())):
                known = closure(on | sets | PLACE_FLAGS.get(m, set()))
                for ident in lines:
                    self.check_had(ident, text, things, about, known, off, sets, None,
                                   f"said by character {c} when {flag_text(on, off)}")
        for kind, lines, at, sets in USE:
            for ident in lines:
                self.check_had(ident, text, things, about, closure(sets), set(), sets, kind,
                               f"shown when the item of kind {kind} is used")
        for ident, name in sorted(about):
            if name not in text.get(ident, ""):
                self.fail(f"guidance.txt about {ident} {name}", "the line does not name it")

    def pointer_problem(self, p, s, i, steps, before, text, visited, maps_of):
        if p.get("page"):
            body = self.demo_section(p["line"])
            if body is None:
                return "no such story page"
            return None if any(w in body for w in s["words"]) else f"the page names none of {s['words']}"
        if p["line"] not in text:
            return "no such line"
        if not any(w in text[p["line"]] for w in s["words"]):
            return f"the line names none of {'|'.join(s['words'])}"
        if "use" in p:
            kind = p["use"]
            if not any(p["line"] in u[1] for u in uses_of(kind)):
                return f"using the item of kind {kind} does not show it"
            if not any(t["action"][:2] == ["use", str(kind)] for t in steps[:i]):
                return f"the route uses no item of kind {kind} before this step"
            return None
        c = p["by"]
        rows = [r for r in TALK if r[0] == c and p["line"] in r[3]]
        if not rows:
            return f"character {c} never says it"
        row = talk_row(c, p["on"])
        if p["on"] & p["off"] or row is None or p["line"] not in row[3]:
            return (f"character {c} says it when {' or '.join(flag_text(r[1], r[2]) for r in rows)}, "
                    f"not when {flag_text(p['on'], p['off'])}")
        shown = False
        for k in range(i + 1):
            row = talk_row(c, before[k])
            shown = shown or (row is not None and p["line"] in row[3])
        if not shown:
            return f"character {c} does not say it at any point of the route before this step"
        if not maps_of.get(c, set()) & visited:
            return f"character {c} stands on maps {sorted(maps_of.get(c, ()))}, which the route has not reached"
        return None

    def check_had(self, ident, text, things, about, known, off, sets, kind, who):
        for name, t in things.items():
            if name not in text.get(ident, "") or (ident, name) in about:
                continue
            used = t["used"]
            had = (t["given"] in sets or (kind is not None and t["kind"] == kind)
                   or (t["given"] in known and (used is None or (used != "-" and int(used) in off))))
            if not had:
                how = "" if used is None else (", and is used up" if used == "-" else f", and is used up with flag {used}")
                self.fail(f"say.txt id {ident}", f"{who}, it speaks of {name}, which the player may not have "
                                                 f"(given with flag {t['given']}{how})")

    def demo_section(self, key):
        blob = self.read("demo.txt")
        if blob is None:
            return None
        lines = blob.decode("cp949", "replace").split("\n")
        if key not in [l.strip() for l in lines]:
            return None
        at = [l.strip() for l in lines].index(key)
        body = []
        for l in lines[at + 1:]:
            if l.startswith("."):
                break
            body.append(l)
        return "\n".join(body)

    def run(self):
        self.check_art()
        say = self.check_say()
        self.check_demo()
        self.check_tables()
        self.check_maps(say)
        self.check_guidance(say)
        check_way.check(self, say, read_guidance(GUIDANCE)[0] if os.path.exists(GUIDANCE) else [], TALK,
                        ENCOUNTERS, EQUIPMENT, ITEMS, MAGIC)
        return self.errors


def ends_in_vowel(name):
    """True when the last letter is a Hangul syllable without a final consonant."""
    if not name:
        return False
    code = ord(name[-1]) - 0xAC00
    return 0 <= code < 11172 and code % 28 == 0


def contrast(a, b):
    def lum(c):
        def ch(v):
            v = v * 255 / 63 / 255
            return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
        r, g, bl = (ch(v) for v in c)
        return 0.2126 * r + 0.7152 * g + 0.0722 * bl
    la, lb = sorted((lum(a), lum(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def til_frames(blob, count):
    frames, at = [], 30
    for _ in range(count):
        if at + 6 > len(blob):
            break
        w, h = struct.unpack_from("<hh", blob, at)
        if w <= 0 or h <= 0 or at + 6 + w * h > len(blob):
            break
        frames.append((w, h))
        at += 6 + w * h
    return frames


def decode_rle(blob):
    out, i, n = bytearray(), 128, 640 * 480
    while i < len(blob) and len(out) < n:
        b = blob[i]
        i += 1
        if b & 0xC0 == 0xC0:
            if i >= len(blob):
                break
            out += bytes([blob[i]]) * (b & 0x3F)
            i += 1
        else:
            out.append(b)
    return bytes(out[:n])


def main():
    parser = toolargs.Parser(__doc__)
    toolargs.add_data_dir(parser, "the built data directory to check (build/data)")
    source = parser.add_mutually_exclusive_group()
    source.add_argument("--headless", metavar="HEADLESS", type=toolargs.program,
                        help="the headless game whose rules the pack is held to (default: "
                             "build/ravmel-headless beside tools/)")
    source.add_argument("--rules", metavar="RULES.json", type=toolargs.existing_file,
                        help="the rules as ravmel-headless --rules printed them")
    args = parser.parse_args()
    headless = args.headless or default_headless()
    if not args.rules and not headless:
        parser.error("the game's rules are needed: --headless HEADLESS or --rules RULES.json")
    try:
        use_rules(engine_rules(args.data, headless, args.rules))
    except (OSError, ValueError, KeyError, subprocess.TimeoutExpired) as e:
        toolargs.fail(f"cannot read the game's rules: {e}")
    errors = Checker(args.data).run()
    for e in errors:
        print(e)
    if errors:
        print(f"check_content: {len(errors)} problem(s) in {args.data}")
        sys.exit(1)
    print(f"check_content: {args.data} keeps every rule")


if __name__ == "__main__":
    main()
