#!/usr/bin/env bash
# world_pack.sh -- the story commands on the free content pack. Each step
# continues a saved game from the title screen, standing the party where the
# step happens (the places come from the built maps and npc.dta): a gift, a
# hero who joins, a treasure, the locked spot its key opens, a gift of armour
# put on, a spell learned, a spell cast, then a save and a load.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -euo pipefail
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
PYTHONPATH=$tools exec python3 - "$@" <<'PY'
import os, shutil, subprocess, sys
from inspect_save import ARMOUR, DEFENCE, HERO, INVENTORY, NPC, get, nth_record, put, put_record, record

game, pack, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
data = os.path.join(work, "data")
shutil.copytree(pack, data)
for name in os.listdir(data):
    if name.startswith("save."):
        os.remove(os.path.join(data, name))

def read(name):
    with open(os.path.join(data, name), "rb") as f:
        return f.read()

def objects(m):
    return read("field.ojt")[m * 4489:(m + 1) * 4489] if m < 8 else read("%d.ojt" % (m - 8))

def find_code(m, code):
    """Where code stands on map m: a character from npc.dta or an object of the layer."""
    npcs = read("npc.dta")
    for k in range(20):
        r = nth_record(npcs, NPC, m * 20 + k)
        if get(r, "id", NPC) == code:
            return get(r, "x", NPC), get(r, "y", NPC)
    i = objects(m).index(bytes([code]))
    return i % 67, i // 67

# facing: 0 south (y+1), 2 north (y-1), 4 east (x+1), 6 west (x-1)
SIDES = [(0, 0, -1), (2, 0, 1), (4, -1, 0), (6, 1, 0)]

def stand_before(state, m, code):
    """The party on a free cell next to code on map m, facing it."""
    x, y = find_code(m, code)
    layer = objects(m)
    for facing, dx, dy in SIDES:
        hx, hy = x + dx, y + dy
        if layer[hy * 67 + hx] == 0 and 0 <= hx - 8 <= 50 and 0 <= hy - 8 <= 50:
            for name, value in (("facing", facing), ("mapNumber", m), ("posX", hx - 8), ("posY", hy - 8)):
                put(state, name, value)
            return
    raise SystemExit("no free cell beside code %d on map %d" % (code, m))

step_no = [0]
def play(state, keys):
    """Continues `state` from the title screen, plays the keys, returns the state after them."""
    step_no[0] += 1
    with open(os.path.join(data, "save.000"), "wb") as f:
        f.write(bytes(state))
    out = os.path.join(work, "step%d.bin" % step_no[0])
    script = os.path.join(work, "step%d.txt" % step_no[0])
    # logo, "이어서 하기", slot 1
    lines = ["key Enter", "key Down", "key Enter", "key Enter", "wait 500"] + keys + ["wait 500", "state " + out, "quit"]
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([game, "--script", script, "--data", data], check=True, stderr=subprocess.DEVNULL)
    with open(out, "rb") as f:
        return bytearray(f.read())

# Message pages wait for a key; spare Enters fall through to the field, where Enter does nothing.
SAY = ["wait 1200", "key Enter"] * 6

def flag(s, n): return get(s, "eventFlags[%d]" % n) == 1
def stat(s, i, name): return get(s, "heroes[%d].%s" % (i, name))
def inventory(s):
    slots = ["inventory[%d]." % i for i in range(20)]
    return [(get(s, k + "kind"), get(s, k + "value")) for k in slots if get(s, k + "kind")]
def table(name, layout, n): return nth_record(read(name), layout, n)
def item(n):
    r = table("item.dta", INVENTORY, n)
    return get(r, "kind", INVENTORY), get(r, "value", INVENTORY)

failures = []
def expect(what, ok):
    if not ok:
        failures.append(what)

state = bytearray(read("install.dta"))
put_record(state, "eventFlags", bytes(33))
for name, value in (("facing", 0), ("mapNumber", 9), ("posX", 30), ("posY", 50), ("returnMap", 5),
                    ("returnX", 39), ("returnY", 30), ("money", 100), ("partySize", 1)):
    put(state, name, value)

stand_before(state, 9, 63)
state = play(state, ["key F1"] + SAY)
expect("63 gives item 17 and sets flag 31", item(17) in inventory(state) and flag(state, 31))

stand_before(state, 10, 68)
state = play(state, ["key F1"] + SAY)
expect("68 joins as the second hero", get(state, "partySize") == 2 and flag(state, 25)
       and record(state, "heroes[1].name") == record(table("hero.dta", HERO, 1), "name", HERO))

stand_before(state, 8, 31)
state = play(state, ["key F2"] + SAY)
expect("the treasure at 31 gives item 22 once", item(22) in inventory(state) and flag(state, 4))

stand_before(state, 8, 30)
key_slot = inventory(state).index(item(22))
state = play(state, ["key F3"] + ["key Down"] * key_slot + ["key Enter"] + SAY)
expect("the key opens spot 30", flag(state, 3) and item(22) not in inventory(state) and item(21) in inventory(state))

stand_before(state, 26, 112)
state = play(state, ["key F1"] + SAY)
gift = table("dwepon.dta", ARMOUR, 25)
expect("112 gives armour 25 and item 15", record(state, "armourBag[0]") == gift and item(15) in inventory(state) and flag(state, 32))

# 바우 puts the gift on: hero 1 of the menu, row 1 (armour), entry 0.
old_armour = record(state, "heroes[0].armour")
state = play(state, ["key F6", "key Enter", "key Down", "key Enter", "key Enter"])
expect("the armour is worn and the old one is in its place",
       record(state, "heroes[0].armour") == gift and record(state, "armourBag[0]") == old_armour)

# A spell in the stock, as the magic shop would sell it; 연화 (a 승려) learns it.
spell = table("dmagic.dta", DEFENCE, 5)
put_record(state, "defenceSpellBag[0]", spell)
mp = stat(state, 1, "mp")
state = play(state, ["key F5", "key Down", "key Enter", "key Enter"])
learned = [record(state, "heroes[1].defenceSpells[%d]" % i) for i in range(10)]
expect("연화 learns the spell and pays for it",
       spell in learned and stat(state, 1, "mp") == mp - get(spell, "learnCost", DEFENCE))

# 연화 heals 바우 with the first spell of the list.
put(state, "heroes[0].hp", 20)
first = record(state, "heroes[1].defenceSpells[0]")
mp, exp = stat(state, 1, "mp"), stat(state, 1, "experience")
state = play(state, ["key F4", "key Down", "key Enter", "key Enter", "key Enter", "wait 3000"])
want_hp = min(20 + get(first, "power", DEFENCE), stat(state, 0, "hpMax"))
expect("the spell heals 바우 and costs 연화", get(first, "kind", DEFENCE) == 1 and stat(state, 0, "hp") == want_hp
       and stat(state, 1, "mp") == mp - get(first, "mpCost", DEFENCE) and stat(state, 1, "experience") == exp + 2)

# Save to slot 3, walk about, load slot 3: everything as it was.
before = play(state, ["key F8", "key Down 2", "key Enter", "key Down 2", "key Enter"])
with open(os.path.join(data, "save.002"), "rb") as f:
    expect("slot 3 holds the game", bytearray(f.read()) == before)
moved = os.path.join(work, "moved.bin")
after = play(before, ["key Left", "key Up", "state " + moved, "key F8", "key Down 3", "key Enter", "key Down 2", "key Enter"])
with open(moved, "rb") as f:
    expect("the walk changed the game", bytearray(f.read()) != before)
expect("loading slot 3 restores every byte", after == before)

if failures:
    print("failed: " + "; ".join(failures))
    sys.exit(1)
print("story on the content pack: every step shown")
PY
