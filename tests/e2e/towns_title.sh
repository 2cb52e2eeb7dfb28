#!/bin/sh
# A new game from the title, saved from the party menu, then continued from
# the title: the new game's header, the fade and music order, the same state back.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
bin=$1 data=$2 scratch=$3
PYTHONPATH=$(cd "$(dirname "$0")/../../tools" && pwd)
export PYTHONPATH
rm -rf "$scratch" && mkdir -p "$scratch"
cp -r "$data" "$scratch/data"
rm -f "$scratch"/data/save.00?

cat > "$scratch/new.txt" <<'SCRIPT'
# the logo, "새로운 게임 시작", the opening text
key Space
key Enter
key Space
wait 500
state new.state
# the party menu: "저장하기", "데이타 1"
key F8
key Down 2
key Enter
key Enter
wait 500
SCRIPT
cat > "$scratch/continue.txt" <<'SCRIPT'
# the logo, "이어서 하기", "데이타 1"
key Space
key Down
key Enter
key Enter
wait 500
state continued.state
SCRIPT

cd "$scratch"
"$bin" --script new.txt --data data --trace new.trace
"$bin" --script continue.txt --data data --trace continue.trace

python3 - <<'CHECK'
import sys
from inspect_save import get, record
new = open("new.state", "rb").read()
saved = open("data/save.000", "rb").read()
continued = open("continued.state", "rb").read()
fail = []
if len(new) != 4207: fail.append("state dump is %d bytes" % len(new))
if any(record(new, "eventFlags")): fail.append("event flags not clear")
want = {"facing": 0, "mapNumber": 9, "posX": 30, "posY": 50, "returnMap": 5, "returnX": 39,
        "returnY": 30, "money": 100, "partySize": 1}
for name, value in want.items():
    if get(new, name) != value: fail.append("%s is %d, not %d" % (name, get(new, name), value))
if saved != new: fail.append("the save differs from the new game's state")
if continued != new: fail.append("the continued game differs from the saved one")

def events(name):
    out = []
    for line in open(name, encoding="utf-8"):
        event = line.split(" ", 1)[1].strip()
        if event.startswith("fade") or event.startswith("music start"):
            out.append(event)
    return out
def expect(name, want):
    ev = events(name)
    # Without a sound device there is no music to place among the fades.
    if not any(e.startswith("music") for e in ev):
        want = [e for e in want if not e.startswith("music")]
    if ev[:len(want)] != want: fail.append("%s: %s" % (name, ev))

opening = ["music start o.mid", "fade in", "fade out", "fade in", "fade out", "fade in",
           "fade out", "music start t.mid", "fade in"]
expect("new.trace", opening)
cont = ["music start o.mid", "fade in", "fade out", "fade in", "fade out", "music start t.mid", "fade in"]
expect("continue.trace", cont)
if fail:
    print("\n".join(fail))
    sys.exit(1)
CHECK
