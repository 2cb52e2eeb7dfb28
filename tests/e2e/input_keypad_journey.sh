#!/bin/sh
# The free pack played with the numeric keypad alone, from the title into the
# first town: keypad Enter answers the logo, keypad 2 and 8 move the title
# menu's cursor and keypad Enter chooses a new game, the opening text is read
# on, and keypad 8, 6 and 2 walk the hero through the town to its wall. The
# same run with the main keys ends in the very same state.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
bin=$1 data=$2 scratch=$3
PYTHONPATH=$(cd "$(dirname "$0")/../../tools" && pwd)
export PYTHONPATH
rm -rf "$scratch" && mkdir -p "$scratch"
cp -r "$data" "$scratch/data"
rm -f "$scratch"/data/save.00?

cat > "$scratch/keypad.txt" <<'SCRIPT'
# the logo
key KpEnter
# the title menu: down to "이어서 하기", back up to "새로운 게임 시작", chosen
key Kp2
key Kp8
key KpEnter
# the opening text
key KpEnter
wait 500
state 0-new.state
key Kp8 4
state 1-north.state
key Kp6 3
state 2-east.state
# down to the town wall; the fifth press only turns
key Kp2 5
wait 300
state 3-wall.state
shot town.png
SCRIPT
# The same keys from the main block.
sed -e 's/KpEnter/Enter/; s/Kp2/Down/; s/Kp8/Up/; s/Kp6/Right/; s/Kp4/Left/' \
    -e 's/\.state/.main-state/' -e 's/town\.png/main.png/' "$scratch/keypad.txt" > "$scratch/main.txt"

if grep -E '^key +(Enter|Esc|Up|Down|Left|Right|Space)\b' "$scratch/keypad.txt"; then
    echo "FAIL: the keypad script uses a main key"; exit 1
fi

cd "$scratch"
"$bin" --script keypad.txt --data data --trace keypad.trace
"$bin" --script main.txt --data data --trace main.trace

python3 - <<'CHECK'
import sys
from inspect_save import get
fail = []
def header(name):
    s = open(name, "rb").read()
    if len(s) != 4207: fail.append("%s is %d bytes" % (name, len(s)))
    return tuple(get(s, field) for field in ("mapNumber", "posX", "posY", "facing"))
want = {
    "0-new": (9, 30, 50, 0),
    "1-north": (9, 30, 46, 3),
    "2-east": (9, 33, 46, 4),
    "3-wall": (9, 33, 50, 0),
}
for name, value in want.items():
    got = header(name + ".state")
    if got != value: fail.append("%s: map, x, y, facing %s, not %s" % (name, got, value))
    if open(name + ".state", "rb").read() != open(name + ".main-state", "rb").read():
        fail.append("%s: the keypad and the main keys leave different states" % name)
trace = open("keypad.trace").read()
for event in ("music start o.mid", "music start t.mid"):
    if event not in trace: fail.append("the keypad run has no '%s'" % event)
# the title menu's cursor moved twice (sound 1 each) before the choice (sound 4)
sounds = [l.split()[2] for l in trace.splitlines() if l.split()[1:2] == ["sound"]]
if sounds[:4] != ["3", "1", "1", "4"]:
    fail.append("the title menu's sounds: %s" % sounds[:4])
if open("town.png", "rb").read() != open("main.png", "rb").read():
    fail.append("the town looks different after the keypad run")
for f in fail: print("FAIL:", f)
sys.exit(1 if fail else 0)
CHECK
