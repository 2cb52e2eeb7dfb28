#!/bin/sh
# A new game on the free content pack: the hero walks around the first town,
# turns against its wall, opens the Space menu and leaves it, and talks; the
# state dumps, the trace and a few chosen pixels of the screenshots show each step.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
bin=$1 data=$2 scratch=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch" && mkdir -p "$scratch"
cp -r "$data" "$scratch/data"
rm -f "$scratch"/data/save.00?

cat > "$scratch/walk.txt" <<'SCRIPT'
# the logo, "새로운 게임 시작", the opening text
key Space
key Enter
key Space
wait 500
state 0-new.state
key Up 4
state 1-north.state
key Right 3
state 2-east.state
shot 2-east.png
# down to the town wall; the fifth press only turns
key Down 5
state 3-wall.state
shot 3-wall.png
key Space
wait 300
shot 4-menu.png
key Esc
wait 100
state 4-after-menu.state
key F1
wait 1200
shot 5-talk.png
key Enter
wait 100
SCRIPT

# The fourth row of the Space menu and F4 open the same spell dialogue.
opening='key Space
key Enter
key Space
wait 500'
printf '%s\nkey Space\nkey Down 3\nkey Enter\nwait 1500\nshot spell-menu.png\nstate spell-menu.state\n' \
    "$opening" > "$scratch/spell-menu.txt"
printf '%s\nkey F4\nwait 1500\nshot spell-key.png\nstate spell-key.state\n' \
    "$opening" > "$scratch/spell-key.txt"

cd "$scratch"
"$bin" --script walk.txt --data data --trace walk.trace
"$bin" --script spell-menu.txt --data data --trace spell-menu.trace
"$bin" --script spell-key.txt --data data

python3 - "$here" <<'CHECK'
import os
import struct
import sys
sys.path[:0] = [sys.argv[1], os.path.join(sys.argv[1], "..", "..", "tools")]
from field_png import read_png
from inspect_save import get

fail = []
def header(name):
    s = open(name, "rb").read()
    if len(s) != 4207: fail.append("%s is %d bytes" % (name, len(s)))
    return tuple(get(s, field) for field in ("mapNumber", "posX", "posY", "facing"))

want = {
    "0-new.state": (9, 30, 50, 0),
    "1-north.state": (9, 30, 46, 3),           # facing alternates 2, 3, 2, 3
    "2-east.state": (9, 33, 46, 4),            # 4, 5, 4
    "3-wall.state": (9, 33, 50, 0),            # four steps, then a turn at the wall
}
for name, value in want.items():
    got = header(name)
    if got != value: fail.append("%s: map, x, y, facing %s, not %s" % (name, got, value))
if open("3-wall.state", "rb").read() != open("4-after-menu.state", "rb").read():
    fail.append("Space then Esc changed the game state")

trace = open("walk.trace").read().split("\n")
if not any(line.endswith(" sound 3") for line in trace[-40:]):
    fail.append("the menu did not play its opening sound")

pal = open("data/112.pal", "rb").read()
def entry(k): return tuple(min(255, v * 4) for v in pal[18 + 3 * k:21 + 3 * k])
def near(a, b): return all(abs(x - y) <= 4 for x, y in zip(a, b))

wall, menu, talk = read_png("3-wall.png"), read_png("4-menu.png"), read_png("5-talk.png")
# The menu box: 8 rows of at most 8 bytes at (280, 100), margin 10, filled with colour 1.
for x, y in ((272, 92), (352, 236), (275, 150)):
    if not near(menu[y][x], entry(1)): fail.append("menu box pixel %d,%d is %s" % (x, y, menu[y][x]))
if menu[100][360] != wall[100][360]: fail.append("the menu box is wider than its rows")
texts = sum(near(menu[y][x], entry(15)) for y in range(100, 228) for x in range(280, 344))
if texts < 200: fail.append("the menu shows %d text pixels" % texts)
# The message: text in colour 15 on the first line of the window, nothing below it.
first = sum(near(talk[y][x], entry(15)) for y in range(352, 368) for x in range(31, 607))
rest = sum(near(talk[y][x], entry(15)) for y in range(368, 432) for x in range(31, 607))
if first < 20 or rest: fail.append("message window: %d pixels on line 1, %d below" % (first, rest))
# The hero on open ground in the middle of the field: facing 4 is frame 0 of
# "hero.til" mirrored, its bottom centre at (320, 186).
til = open("data/hero.til", "rb").read()
w, h = struct.unpack("<hh", til[30:34])
pixels = til[36:36 + w * h]
east = read_png("2-east.png")
left, top = 320 - w // 2, 186 - h
opaque = [(c, r) for r in range(h) for c in range(w) if pixels[r * w + c] != 255]
wrong = [(c, r) for c, r in opaque
         if not near(east[top + r][left + w - 1 - c], entry(pixels[r * w + c]))]
if not opaque or wrong: fail.append("hero figure: %d of %d pixels wrong" % (len(wrong), len(opaque)))

# Opening the Space menu, three cursor moves, the choice; then the spell dialogue's menu opens.
sounds = [l.split()[2] for l in open("spell-menu.trace") if l.split()[1:2] == ["sound"]]
if sounds[-6:] != ["3", "1", "1", "1", "4", "3"]:
    fail.append("sounds of the Space menu: %s" % sounds[-6:])

# The spell dialogue's window and menu (over the Space menu's box) look alike both ways.
by_menu, by_key = read_png("spell-menu.png"), read_png("spell-key.png")
for name, (x0, y0, x1, y1) in (("message window", (30, 342, 607, 434)),
                               ("menu", (270, 90, 322, 126))):
    if any(by_menu[y][x0:x1] != by_key[y][x0:x1] for y in range(y0, y1)):
        fail.append("the Space menu's fourth row and F4 differ in the %s" % name)
if open("spell-menu.state", "rb").read() != open("spell-key.state", "rb").read():
    fail.append("the Space menu's fourth row and F4 leave different states")

for f in fail: print("FAIL:", f)
sys.exit(1 if fail else 0)
CHECK
