#!/usr/bin/env bash
# playthrough.sh -- the recorded run of the free content pack, from a new game to the ending.
# Arguments: the headless binary, the built data dir, a scratch dir. The key script is made
# by tools/plan_playthrough.py; every "state st" in it writes the state to ./st.
set -euo pipefail
bin=$1 data=$2 scratch=$3
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$scratch" && mkdir -p "$scratch"
# Each state dump is written safely (synced to disk); in memory that costs nothing.
run=$scratch
if [ -d /dev/shm ] && [ -w /dev/shm ]; then run=$(mktemp -d /dev/shm/playthrough.XXXXXX); fi
keep() { if [ "$run" != "$scratch" ]; then cp -f "$run"/st "$run"/trace.txt "$scratch"/ 2>/dev/null || true; rm -rf "$run"; fi; }
trap keep EXIT
cd "$run"
"$bin" --script "$here/playthrough/playthrough.keys" --data "$data" --trace trace.txt > out.txt 2>&1
python3 - <<'PY'
import sys
state = open("st", "rb").read()
flags = state[:33]
story = {29: "the hand-over of the sunrise sword", 30: "the final battle won"}
missing = [f"flag {f} ({what})" for f, what in story.items() if flags[f] != 1]
if missing:
    sys.exit("the playthrough did not reach the ending: " + ", ".join(missing) + ".\n"
             "If the content or the game's handling of keys changed on purpose, plan it anew:\n"
             "  tools/plan_playthrough.py build/ravmel-headless build/data tests/playthrough/playthrough.keys")
print("the playthrough reached the ending")
PY
