#!/bin/sh
# A day in the first town on the built content: a new game from the title, a
# night at the inn, one purchase in each shop, training, a save, the saved
# game continued from the title, and the ending played from a finished save.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
bin=$1 data=$2 scratch=$3
PYTHONPATH=$(cd "$(dirname "$0")/../../tools" && pwd)
export PYTHONPATH
rm -rf "$scratch" && mkdir -p "$scratch"
cp -r "$data" "$scratch/data"
rm -f "$scratch"/data/save.00?
cd "$scratch"

python3 - <<'PLAN'
import collections, struct
from inspect_save import put

data = "data/"
SIDE, MAP = 67, 9
ojt = bytearray(open(data + "%d.ojt" % (MAP - 8), "rb").read())
npcs = open(data + "npc.dta", "rb").read()[MAP * 200:(MAP + 1) * 200]
keepers = {}
for i in range(20):
    x, y, xl, yl, xf, yf, pose, base, code, under = struct.unpack("10b", npcs[i * 10:i * 10 + 10])
    if code < 62:
        continue
    ojt[y * SIDE + x] = 1
    keepers[code] = (x, y)
    if xl - xf > 2 or yl - yf > 2:  # a wanderer: keep off the ground it walks
        for cy in range(yf + 1, yl):
            for cx in range(xf + 1, xl):
                ojt[cy * SIDE + cx] = 1

MOVES = {"Up": (0, -1), "Down": (0, 1), "Left": (-1, 0), "Right": (1, 0)}

def path(start, keeper):
    """Keys from start to a cell beside the keeper, then the key that faces him."""
    goals = {}
    for key, (dx, dy) in MOVES.items():
        goals[(keeper[0] - dx, keeper[1] - dy)] = key
    seen, queue = {start: []}, collections.deque([start])
    while queue:
        cell = queue.popleft()
        if cell in goals:
            return seen[cell] + [goals[cell]], cell
        for key, (dx, dy) in MOVES.items():
            nxt = (cell[0] + dx, cell[1] + dy)
            if nxt not in seen and 0 <= nxt[0] < SIDE and 0 <= nxt[1] < SIDE and ojt[nxt[1] * SIDE + nxt[0]] == 0:
                seen[nxt] = seen[cell] + [key]
                queue.append(nxt)
    raise SystemExit("no way to keeper at %s" % (keeper,))

script = ["# the logo, a new game, the opening text",
          "key Space", "shot title.png", "key Enter", "wait 4000", "shot opening.png", "key Space",
          "wait 500", "state start.state"]
where = (38, 58)
# keeper code, the keys inside, the shots on the way
visits = [
    (116, ["key Enter", "shot inn.png", "key Space"], "inn"),              # 묵어감, then "130"
    (117, ["key Enter", "shot weapons.png", "key Enter", "key Space"], "weapons"),  # 회초리
    (120, ["key Enter", "shot items.png", "key Enter", "key Space"], "items"),      # 김치
    (119, ["key Enter", "shot magic.png", "key Enter", "key Space"], "magic"),      # 쥐 불
    (118, ["key Enter", "shot hall.png", "key Down 4", "key Enter", "key Space"], "hall"),  # 공격력
]
for code, inside, name in visits:
    keys, where = path(where, keepers[code])
    script.append("# to the %s" % name)
    script += ["key %s" % k for k in keys]
    script += ["key F1"] + inside + ["wait 300", "state %s.state" % name]
script += ["# the party menu: 저장하기, 데이타 1", "key F8", "key Down 2", "key Enter", "key Enter",
           "wait 300", "state saved.state"]
open("town.txt", "w").write("\n".join(script) + "\n")
open("continue.txt", "w").write("\n".join([
    "# the logo, 이어서 하기, 데이타 1", "key Space", "key Down", "key Enter", "key Enter",
    "wait 300", "shot continued.png", "state continued.state"]) + "\n")
open("ending.txt", "w").write("\n".join([
    "# the logo, 이어서 하기, 데이타 2, then the four pages of the ending",
    "key Space", "key Down", "key Enter", "key Down", "key Enter",
    "wait 6000", "shot end1.png", "key Space", "wait 6000", "shot end2.png", "key Space",
    "wait 6000", "shot end3.png", "key Space", "wait 6000", "shot end4.png", "key Space",
    "wait 1000"]) + "\n")

# The starting hero comes to town hurt and with experience to spend.
state = bytearray(open(data + "install.dta", "rb").read())
for name, value in (("hp", 1), ("experience", 257), ("attack", 20)):
    put(state, "heroes[0]." + name, value)
open(data + "install.dta", "wb").write(state)
PLAN

"$bin" --script town.txt --data data --trace town.trace
"$bin" --script continue.txt --data data
python3 - <<'FINISH'
# A second slot holding the saved game with the end-of-game flag set.
from inspect_save import put
state = bytearray(open("data/save.000", "rb").read())
put(state, "eventFlags[30]", 1)
open("data/save.001", "wb").write(state)
FINISH
"$bin" --script ending.txt --data data --trace ending.trace

python3 - <<'CHECK'
import sys
from inspect_save import get, text
fail = []
def load(name):
    return open(name, "rb").read()
def money(s): return get(s, "money")
def hero(s, field): return get(s, "heroes[0]." + field)
def check(what, got, want):
    if got != want: fail.append("%s: %r, not %r" % (what, got, want))

start, inn = load("start.state"), load("inn.state")
check("new game money", money(start), 100)
check("inn money", money(inn), 95)
check("inn hp", hero(inn, "hp"), hero(inn, "hpMax"))
weapons = load("weapons.state")
check("weapon money", money(weapons), 45)
check("weapon bag", get(weapons, "weaponBag[0].kind") != 0, True)
items = load("items.state")
check("item money", money(items), 35)
magic = load("magic.state")
check("magic money", money(magic), 5)
check("attack spell bag", get(magic, "attackSpellBag[0].kind") != 0, True)
hall = load("hall.state")
check("attack trained", hero(hall, "attack"), 45)
check("experience left", hero(hall, "experience"), 7)
saved, continued = load("saved.state"), load("continued.state")
check("slot 1", load("data/save.000") == saved, True)
check("continued game", continued == saved, True)
print("bought:", text(weapons, "weaponBag[0].name"), "/", text(items, "inventory[0].name"), "/",
      text(magic, "attackSpellBag[0].name"))

ends = [l.split(" ", 1)[1].strip() for l in open("ending.trace", encoding="utf-8")]
fades = [e for e in ends if e.startswith("fade")]
check("ending fades", fades[-8:], ["fade out", "fade in"] * 4)
check("ending quits", ends[-1], "quit")
if fail:
    print("\n".join(fail))
    sys.exit(1)
CHECK
