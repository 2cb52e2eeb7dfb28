#!/bin/sh
# A game started from a save slot, recorded and replayed from the recording
# alone; a backup brought back and forth; the data check's verdicts.
set -eu
bin=$1 data=$2 out=$3
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

cp -r "$data" "$out/pack"
pack=$out/pack
# A state from the new-game file with a header that can be loaded: map 9 at (30, 50).
PYTHONPATH="$tools" python3 - "$data/install.dta" "$pack/save.002" <<'PY'
import sys
from inspect_save import put
d = bytearray(open(sys.argv[1], "rb").read())
for flag in range(33):
    put(d, "eventFlags[%d]" % flag, 0)
for name, value in (("facing", 0), ("mapNumber", 9), ("posX", 30), ("posY", 50), ("returnMap", 5),
                    ("returnX", 39), ("returnY", 30), ("money", 100), ("partySize", 1)):
    put(d, name, value)
open(sys.argv[2], "wb").write(d)
PY

# Continue from slot 2, walk, and record; the recording carries slot 2.
printf 'wait 2500\nkey Right 3\nwait 300\n' > "$out/walk.txt"
"$bin" --data "$pack" --continue 2 --script "$out/walk.txt" --record "$out/run.keys" \
    --final-state "$out/recorded.bin" --trace "$out/recorded.trace"
grep -q 'music start t.mid' "$out/recorded.trace" || fail "--continue did not reach the field"
grep -q 'music start o.mid' "$out/recorded.trace" && fail "--continue played the title"
cmp -s "$pack/save.002" "$out/recorded.bin" && fail "the walk changed nothing"
rm "$pack/save.002" # the replay needs nothing but the recording
"$bin" --data "$pack" --replay "$out/run.keys" --final-state "$out/replayed.bin" \
    --trace "$out/replayed.trace"
cmp "$out/recorded.bin" "$out/replayed.bin" || fail "the replay ended elsewhere"
cmp "$out/recorded.trace" "$out/replayed.trace" || fail "the replay's trace differs"

status=0
"$bin" --data "$pack" --continue 2 2> "$out/err.txt" || status=$?
[ "$status" -eq 2 ] && grep -q 'holds no valid save' "$out/err.txt" || fail "an empty slot was continued"
# the slot named as the game names it, with its file
grep -q '데이타 3 (save.002)' "$out/err.txt" || { cat "$out/err.txt" >&2; fail "slot 2 not named 데이타 3"; }

# --restore swaps a slot with its backup, so a second one undoes the first.
cp "$out/recorded.bin" "$pack/save.001"
head -c 4206 "$out/replayed.bin" > "$pack/save.001.bak" # one byte short: not a save
status=0
"$bin" --data "$pack" --restore 1 2> "$out/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "a broken backup was restored"
grep -q '데이타 2 (save.001)' "$out/err.txt" || { cat "$out/err.txt" >&2; fail "slot 1 not named 데이타 2"; }
cmp "$out/recorded.bin" "$pack/save.001" || fail "a refused restore changed the slot"
cp "$data/install.dta" "$pack/save.001.bak"
PYTHONPATH="$tools" python3 - "$pack/save.001.bak" <<'PY'
import sys
from inspect_save import put
d = bytearray(open(sys.argv[1], "rb").read())
for name, value in (("facing", 2), ("mapNumber", 5), ("posX", 10), ("posY", 11), ("returnMap", 5),
                    ("returnX", 39), ("returnY", 30), ("money", 7), ("partySize", 1)):
    put(d, name, value)
open(sys.argv[1], "wb").write(d)
PY
cp "$pack/save.001.bak" "$out/older.bin"
"$bin" --data "$pack" --restore 1 > /dev/null
cmp "$out/older.bin" "$pack/save.001" && cmp "$out/recorded.bin" "$pack/save.001.bak" ||
    fail "--restore did not swap the slot and its backup"
"$bin" --data "$pack" --restore 1 > /dev/null
cmp "$out/recorded.bin" "$pack/save.001" || fail "a second --restore did not undo the first"
# A --restore killed after its first rename (the slot set aside): the next
# start, whatever it is for, completes the swap.
mv "$pack/save.001" "$pack/save.001.swap"
printf 'quit\n' > "$out/quit.txt"
"$bin" --data "$pack" --script "$out/quit.txt" 2> "$out/err.txt"
grep -q 'interrupted swap of .*save.001 and .*save.001.bak was completed' "$out/err.txt" ||
    { cat "$out/err.txt" >&2; fail "the interrupted restore is not said"; }
cmp "$out/older.bin" "$pack/save.001" && cmp "$out/recorded.bin" "$pack/save.001.bak" ||
    fail "the next start did not complete the interrupted restore"
[ ! -e "$pack/save.001.swap" ] || fail "the swap's temporary name is left"

# --check-data: the pack as built, then broken.
"$bin" --check-data "$data" > "$out/check.txt" || fail "the built pack fails the check"
grep -q 'the free content pack; the game can be played' "$out/check.txt" || fail "pack not named"
# Names that differ only in case are found as the game finds them; a wrong
# key-definition file is named but does not stop the game.
mv "$pack/land.til" "$pack/LAND.TIL"
printf 'abc' > "$pack/quorlin.kdf"
"$bin" --check-data "$pack" > "$out/check.txt" || fail "an upper-case name or a key file failed the check"
grep -q 'quorlin.kdf: 3 bytes, must be 8' "$out/check.txt" || fail "the short key file is not named"
rm "$pack/say.txt" "$pack/ravmel-pack.txt" "$pack/LAND.TIL"
mkdir "$pack/land.til"
head -c 100 "$data/field.dta" > "$pack/field.dta"
status=0
"$bin" --check-data "$pack" > "$out/check.txt" || status=$?
[ "$status" -eq 1 ] || fail "a broken pack passed the check ($status)"
for want in 'say.txt: missing' 'field.dta: 100 bytes, must be 35912' 'land.til: not a file' \
    'not the free content pack; the game cannot be played'; do
    grep -qF "$want" "$out/check.txt" || { cat "$out/check.txt" >&2; fail "no '$want'"; }
done
# A directory with no game file at all is said in one line.
mkdir -p "$out/empty"
status=0
"$bin" --check-data "$out/empty" > "$out/check.txt" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l < "$out/check.txt")" -eq 1 ] &&
    grep -q "no game files; the game cannot be played" "$out/check.txt" ||
    { cat "$out/check.txt" >&2; fail "an empty directory is not said in one line ($status)"; }
echo ok
