#!/usr/bin/env bash
# story_pack.sh -- the story commands on the free content pack. Each step
# continues a saved game from the title screen, standing the party where the
# step happens (the places come from the built maps and npc.dta): a gift, a
# hero who joins, a treasure, the locked spot its key opens, a gift of armour
# put on, a spell learned, a spell cast, then a save and a load.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -euo pipefail
exec python3 - "$@" <<'PY'
import os, shutil, struct, subprocess, sys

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
        r = struct.unpack_from("<10b", npcs, m * 200 + k * 10)
        if r[8] == code:
            return r[0], r[1]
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
            state[33:37] = bytes([facing, m, hx - 8, hy - 8])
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

def flag(s, n): return s[n] == 1
def hero(s, i): return s[43 + 616 * i:43 + 616 * (i + 1)]
def stat(s, i, off): return struct.unpack_from("<h", s, 43 + 616 * i + off)[0]
def inventory(s): return [(s[3861 + 18 * i], struct.unpack_from("<h", s, 3862 + 18 * i)[0]) for i in range(20) if s[3861 + 18 * i]]
def record(name, size, n): return read(name)[n * size:(n + 1) * size]
def item(n):
    r = record("item.dta", 18, n)
    return r[14], struct.unpack_from("<h", r, 15)[0]

failures = []
def expect(what, ok):
    if not ok:
        failures.append(what)

state = bytearray(read("install.dta"))
state[0:43] = bytes(43)
state[33:43] = bytes([0, 9, 30, 50, 5, 39, 30]) + struct.pack("<h", 100) + bytes([1])

stand_before(state, 9, 63)
state = play(state, ["key F1"] + SAY)
expect("63 gives item 17 and sets flag 31", item(17) in inventory(state) and flag(state, 31))

stand_before(state, 10, 68)
state = play(state, ["key F1"] + SAY)
expect("68 joins as the second hero", state[42] == 2 and hero(state, 1)[2:12] == record("hero.dta", 616, 1)[2:12] and flag(state, 25))

stand_before(state, 8, 31)
state = play(state, ["key F2"] + SAY)
expect("the treasure at 31 gives item 22 once", item(22) in inventory(state) and flag(state, 4))

stand_before(state, 8, 30)
key_slot = inventory(state).index(item(22))
state = play(state, ["key F3"] + ["key Down"] * key_slot + ["key Enter"] + SAY)
expect("the key opens spot 30", flag(state, 3) and item(22) not in inventory(state) and item(21) in inventory(state))

stand_before(state, 26, 112)
state = play(state, ["key F1"] + SAY)
gift = record("dwepon.dta", 15, 25)
expect("112 gives armour 25 and item 15", state[3247:3247 + 15] == gift and item(15) in inventory(state) and flag(state, 32))

# 바우 puts the gift on: hero 1 of the menu, row 1 (armour), entry 0.
old_armour = hero(state, 0)[51:66]
state = play(state, ["key F6", "key Enter", "key Down", "key Enter", "key Enter"])
expect("the armour is worn and the old one is in its place", hero(state, 0)[51:66] == gift and state[3247:3247 + 15] == old_armour)

# A spell in the stock, as the magic shop would sell it; 연화 (a 승려) learns it.
spell = record("dmagic.dta", 22, 5)
state[2717:2717 + 22] = spell
mp = stat(state, 1, 16)
state = play(state, ["key F5", "key Down", "key Enter", "key Enter"])
learned = [hero(state, 1)[396 + 22 * i:418 + 22 * i] for i in range(10)]
expect("연화 learns the spell and pays for it", spell in learned and stat(state, 1, 16) == mp - struct.unpack_from("<h", spell, 18)[0])

# 연화 heals 바우 with the first spell of the list.
struct.pack_into("<h", state, 43 + 12, 20)
first = hero(state, 1)[396:418]
mp, exp = stat(state, 1, 16), stat(state, 1, 24)
state = play(state, ["key F4", "key Down", "key Enter", "key Enter", "key Enter", "wait 3000"])
want_hp = min(20 + struct.unpack_from("<h", first, 15)[0], stat(state, 0, 14))
expect("the spell heals 바우 and costs 연화", first[14] == 1 and stat(state, 0, 12) == want_hp
       and stat(state, 1, 16) == mp - first[17] and stat(state, 1, 24) == exp + 2)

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
