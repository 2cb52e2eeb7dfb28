#!/bin/sh
# Menu sounds and music through a real game from the title, then the same run
# with a missing effect and a broken opening piece: one report for the
# effects, the segment error for the piece, and the game goes on to the field.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
bin=$1 data=$2 scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch"
cp -r "$data" "$scratch/good"
cp -r "$data" "$scratch/bad"
rm -f "$scratch"/good/save.00? "$scratch"/bad/save.00? "$scratch"/bad/hit.wav
printf 'MThd garbage' > "$scratch/bad/o.mid"

# the logo, the title menu: down, up, "새로운 게임 시작", the opening text
cat > "$scratch/title.txt" <<'SCRIPT'
key Space
key Down
key Up
key Enter
key Space
wait 500
SCRIPT

cd "$scratch"
timeout 120 "$bin" --script title.txt --data good --trace good.trace
timeout 120 "$bin" --script title.txt --data bad --trace bad.trace

python3 - <<'CHECK'
import sys

def events(name):
    out = []
    for line in open(name, encoding="utf-8"):
        event = line.split(" ", 1)[1].strip()
        if event.split(" ")[0] in ("sound", "music", "messagebox"):
            out.append(event)
    return out

fail = []
good = events("good.trace")
want = ["music start o.mid", "sound 3", "sound 1", "sound 1", "sound 4",
        "music stop", "music start t.mid"]
if good != want:
    fail.append("good data: %s" % good)
bad = events("bad.trace")
want = ["messagebox 다이렉트 사운드 | WAV 화일을 읽을수 없음",
        "messagebox DMusic Error | 세그먼트 에러",
        "music start t.mid"]
if bad != want:
    fail.append("broken data: %s" % bad)
if fail:
    print("\n".join(fail))
    sys.exit(1)
CHECK
