#!/usr/bin/env bash
# world_journey.sh -- a new party on a small world of its own: a gift, a hero
# who joins, a treasure, a locked spot, equipment, learning, a field spell,
# then a save and a load; the state dumps show each effect.
# Arguments: the headless binary, the built data dir (unused), a scratch dir.
set -euo pipefail
game=$1
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/data"
python3 "$here/world_journey_maps.py" "$work/data"

cat > "$work/journey.txt" <<SCRIPT
# logo, title menu (new game), opening
key Enter
key Enter
key Enter
wait 1000
# facing south: the character in front gives the key
key F1
key Enter
state $work/1-gift.bin
# north: the one who joins
key Up
key F1
key Enter
state $work/2-join.bin
# west: the treasure
key Left
key F2
key Enter
state $work/3-treasure.bin
# east: the locked spot opens with the key in slot 0
key Right
key F3
key Enter
key Enter
state $work/4-spot.bin
# the leader takes the sword
key F6
key Enter
key Enter
key Enter
state $work/5-equip.bin
# the monk learns the healing spell, then heals the leader
key F5
key Down
key Enter
key Enter
state $work/6-learn.bin
key F4
key Down
key Enter
key Enter
key Enter
wait 500
state $work/7-spell.bin
# save to slot 1, take a step, load slot 1
key F8
key Down 2
key Enter
key Enter
wait 200
state $work/8-saved.bin
key Up
wait 200
state $work/9-moved.bin
key F8
key Down 3
key Enter
key Enter
wait 500
state $work/10-loaded.bin
quit
SCRIPT

"$game" --script "$work/journey.txt" --data "$work/data" 2>"$work/stderr.txt"

# F10 inside a list that refuses Esc (the target of a healing spell) still ends the game.
cat > "$work/quit.txt" <<SCRIPT
key Enter
key Down
key Enter
key Enter
wait 500
key F4
key Down
key Enter
key Enter
key Esc
key F10
wait 60000
state $work/never.bin
SCRIPT
timeout 30 "$game" --script "$work/quit.txt" --data "$work/data" --trace "$work/quit.trace" 2>/dev/null
grep -q ' quit$' "$work/quit.trace"
if [ -e "$work/never.bin" ]; then echo "the game went on after F10"; exit 1; fi

PYTHONPATH="$here/../../tools" python3 - "$work" <<'CHECK'
import sys
from inspect_save import get, text
work = sys.argv[1]

def load(name):
    return open("%s/%s.bin" % (work, name), "rb").read()

def flags(d):
    return [i for i in range(33) if get(d, "eventFlags[%d]" % i)]

def inventory(d):
    slots = ["inventory[%d]" % i for i in range(20)]
    return [(text(d, s + ".name"), get(d, s + ".kind")) for s in slots if get(d, s + ".kind")]

failures = []
def expect(what, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (what, got, want))

d = load("1-gift")
expect("gift flags", flags(d), [31])
expect("gift", inventory(d), [("key", 31)])
d = load("2-join")
expect("party size", get(d, "partySize"), 2)
expect("joined hero", text(d, "heroes[1].name"), "Su")
expect("join flags", flags(d), [25, 31])
d = load("3-treasure")
expect("treasure flags", flags(d), [4, 25, 31])
expect("treasure", inventory(d), [("key", 31), ("item22", 19)])
d = load("4-spot")
expect("spot flags", flags(d), [3, 4, 25, 31])
expect("key used, spot's gift", inventory(d), [("item22", 19), ("tonic", 20)])
d = load("5-equip")
expect("weapon worn", text(d, "heroes[0].weapon.name"), "sword")
expect("weapon stock", get(d, "weaponBag[0].kind"), 0)
d = load("6-learn")
expect("spell learned", text(d, "heroes[1].defenceSpells[0].name"), "heal")
expect("spell stock", get(d, "defenceSpellBag[0].kind"), 0)
expect("learning paid", get(d, "heroes[1].mp"), 15)
d = load("7-spell")
expect("healed", get(d, "heroes[0].hp"), 70)
expect("cast paid", get(d, "heroes[1].mp"), 12)
expect("caster's experience", get(d, "heroes[1].experience"), 2)
saved = load("8-saved")
expect("slot file", open(work + "/data/save.000", "rb").read() == saved, True)
expect("step taken", get(load("9-moved"), "posY"), 49)
expect("load restores every byte", load("10-loaded") == saved, True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("journey: every effect shown")
CHECK
