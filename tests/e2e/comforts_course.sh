#!/usr/bin/env bash
# comforts_course.sh -- the comforts keep their promises: with those that do not change the
# course turned on and the options page opened on the way, the recorded playthrough ends in
# the reference's 4207 bytes; the page writes the settings file with its comments and unknown
# lines kept; a run with quick save, quick load and a moved key replays exactly from its
# recording alone, without touching the player's files; and a recording made before there were
# comforts replays with none of them (the page does not open).
# Arguments: the headless binary, the built data dir, a scratch dir.
set -euo pipefail
bin=$1 data=$2 scratch=$3
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$scratch" && mkdir -p "$scratch"
cd "$scratch"
fail() { echo "FAIL: $*"; exit 1; }

# The pack copied: the comforts write files beside the saves.
mkdir -p pack && cp -r "$data"/. pack/ && rm -f pack/save.*

# --- the playthrough, with every comfort that leaves the course alone, and the page opened
cat > course.ini <<'EOF'
# every comfort that does not change the course of the game
slot_details = yes
auto_save = yes
battle_lines = yes
shop_figures = yes
save_note = yes
turbo = toggle   # fast forward: pressed, not held
turbo_speed = 8
language = en
EOF
# The page opened at the start, early in the story and late in it; each
# time a setting is changed on it and it is closed again.
awk 'NR==5 {print "key F9\nkey Down\nkey Right\nkey Esc"}
     NR==4000 {print "key F9\nkey Esc"}
     NR==9000 {print "key F9\nkey Up\nkey Left\nkey F9"}
     {print}' "$here/playthrough/playthrough.keys" > course.keys
"$bin" --script course.keys --data pack --settings course.ini --trace course.trace > out.txt 2>&1 ||
    fail "the playthrough with comforts did not run: $(cat out.txt)"
[ "$(grep -c ' options open' course.trace)" = 3 ] || fail "the page did not open three times"
PYTHONPATH="$here/../tools" python3 - "$here/playthrough/final-state.txt" <<'PY' || exit 1
import sys
import inspect_save
state = open("st", "rb").read()
reference = inspect_save.from_text(open(sys.argv[1], encoding="utf-8").read())
if state != reference:
    sys.exit("FAIL: with the comforts on, the playthrough ends elsewhere than the reference")
print("with the comforts on and the page opened, the playthrough ends in the reference's 4207 bytes")
PY
# The page's changes are in the file; its comments stay where they were.
grep -q '^# every comfort that does not change the course of the game$' course.ini || fail "a comment was lost"
grep -q '^turbo = toggle   # fast forward: pressed, not held$' course.ini || fail "a comment was lost"
grep -q '^effect_volume = 0$' course.ini || fail "the page's change was not written: $(cat course.ini)"
# The auto save followed the party into the last map it entered.
[ "$(stat -c %s pack/save.auto 2>/dev/null)" = 4207 ] || fail "no save.auto was written on the way"

# --- a key put on another from the page: the key's row (the first of the 28 key rows,
# found from the end of the page, past the 12 pad rows), Enter, the new key, Esc
cat > bind.txt <<'EOF'
key Enter
key Enter
key Enter
wait 500
state before.bin
key F9
key Up 40
key Enter
key W
key Esc
wait 300
key W
wait 300
state after.bin
EOF
printf '# mine\n' > bind.ini
"$bin" --script bind.txt --data pack --settings bind.ini > out.txt 2>&1 || fail "$(cat out.txt)"
grep -q '^key.Up = W$' bind.ini || fail "the page did not put Up on W: $(cat bind.ini)"
grep -q '^# mine$' bind.ini || fail "the page lost a comment"
cmp -s before.bin after.bin && fail "W, put on Up from the page, did not walk"
# Up is on W now, on the page as in the game.
printf 'key Enter\nkey Enter\nkey Enter\nwait 500\nkey F9\nkey W 40\nkey Delete\nkey Esc\n' > unbind.txt
"$bin" --script unbind.txt --data pack --settings bind.ini > out.txt 2>&1 || fail "$(cat out.txt)"
grep -qi '^key.up' bind.ini && fail "Delete on the page did not put Up back on its own key: $(cat bind.ini)"
echo "a key put on another from the page is written, walks, and is put back"

# --- quick save, quick load and a moved key, recorded and replayed
mkdir -p saves && cp -r pack/. saves/ && rm -f saves/save.*
cat > quick.ini <<'EOF'
quick_save = yes
key.up = Up, W
EOF
cat > quick.txt <<'EOF'
key Enter
key Enter
key Enter
wait 500
key W
wait 300
state before.bin
key F11
wait 300
key W
wait 300
key W
wait 300
state moved.bin
hold LShift
key F11
release LShift
wait 300
state loaded.bin
key W
wait 300
EOF
"$bin" --script quick.txt --data saves --settings quick.ini --record quick.keys --final-state a.bin > out.txt 2>&1 ||
    fail "the quick save run did not run: $(cat out.txt)"
[ -f saves/save.quick ] || fail "no save.quick was written"
cmp -s before.bin saves/save.quick || fail "save.quick is not the state it was made in"
cmp -s before.bin moved.bin && fail "W did not walk (the moved key)"
cmp -s before.bin loaded.bin || fail "the quick load did not bring the saved state back"
rm saves/save.quick*
"$bin" --replay quick.keys --data saves --final-state b.bin > out.txt 2>&1 || fail "the replay did not run: $(cat out.txt)"
cmp -s a.bin b.bin || fail "the replay of quick save, quick load and the moved key ended elsewhere"
[ ! -e saves/save.quick ] || fail "the replay wrote the player's save.quick"
echo "quick save, quick load and a moved key replay exactly from the recording alone"

# --- the shop's question changes the course; its recording carries it
head -n 300 "$here/playthrough/playthrough.keys" > shop.txt
printf 'shop_question = yes\n' > shop.ini
"$bin" --script shop.txt --data saves --settings shop.ini --record shop.keys --final-state asked.bin > out.txt 2>&1 ||
    fail "$(cat out.txt)"
"$bin" --script shop.txt --data saves --final-state plain.bin > out.txt 2>&1 || fail "$(cat out.txt)"
cmp -s asked.bin plain.bin && fail "the shop's question changed nothing"
"$bin" --replay shop.keys --data saves --final-state replayed.bin > out.txt 2>&1 || fail "$(cat out.txt)"
cmp -s asked.bin replayed.bin || fail "the replay of a run with the shop's question ended elsewhere"
echo "a run with the shop's question replays exactly from its recording"

# --- a recording made before there were comforts replays without them
printf 'key Enter\nkey Enter\nkey Enter\nwait 300\nkey F9\nkey Down\nkey Esc\nwait 300\n' > old.txt
"$bin" --script old.txt --data saves --record new.keys > out.txt 2>&1 || fail "$(cat out.txt)"
python3 - <<'PY'
# The first version's layout: no comforts block after the (empty) extra block.
b = bytearray(open("new.keys", "rb").read())
assert b[8] == 2, "a recording of this program carries its comforts"
extra = int.from_bytes(b[12:16], "little")
size = int.from_bytes(b[16 + extra:20 + extra], "little")
b[8] = 1
del b[16 + extra:20 + extra + size]
open("old.keys", "wb").write(bytes(b))
PY
"$bin" --replay old.keys --data saves --trace old.trace > out.txt 2>&1 || fail "$(cat out.txt)"
"$bin" --replay new.keys --data saves --trace new.trace > out.txt 2>&1 || fail "$(cat out.txt)"
grep -q ' options open' new.trace || fail "the page did not open in the replay of its recording"
grep -q ' options open' old.trace && fail "the page opened in the replay of a recording from before the comforts"
echo "a recording from before the comforts replays with none of them"
