#!/usr/bin/env bash
# playthrough.sh -- the recorded run of the free content pack, from a new game to the ending,
# compared with the game state it is known to end in (tests/playthrough/final-state.txt) and
# the pace it is known to keep (tests/playthrough/trace-pace.txt: frames presented, last clock).
# Arguments: the headless binary, the built data dir, a scratch dir. The key script and the
# reference are made by tools/plan_playthrough.py; every "state st" in the script writes the
# state to ./st, so the last one is the state the ending starts from.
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
PYTHONPATH="$here/../tools" python3 - "$here/playthrough/final-state.txt" "$here/playthrough/trace-pace.txt" <<'PY'
import sys
import inspect_save
from plan_playthrough import trace_pace

replan = ("If the content or a rule of the game changed on purpose, plan it anew (keys and reference):\n"
          "  tools/plan_playthrough.py build/ravmel-headless build/data tests/playthrough/playthrough.keys\n"
          "or, when the route still holds and only the state it ends in or its pace moved, rewrite the reference:\n"
          "  tools/plan_playthrough.py --reference build/ravmel-headless build/data tests/playthrough/playthrough.keys")
state = open("st", "rb").read()
story = {29: "the hand-over of the sunrise sword", 30: "the final battle won"}
missing = [f"flag {f} ({what})" for f, what in story.items()
           if inspect_save.get(state, f"eventFlags[{f}]") != 1]
if missing:
    sys.exit("the playthrough did not reach the ending: " + ", ".join(missing) + ".\n" + replan)
print("the playthrough reached the ending")
with open(sys.argv[1], encoding="utf-8") as f:
    reference = inspect_save.from_text(f.read())
if state != reference:
    now = inspect_save.to_text(state).splitlines()[1:]
    then = inspect_save.to_text(reference).splitlines()[1:]
    moved = [(a.split(" = ", 1)[0], a.split(" = ", 1)[1], b.split(" = ", 1)[1])
             for a, b in zip(then, now) if a != b]
    print(f"the final state differs from the reference in {len(moved)} field(s):")
    for name, was, is_ in moved:
        print(f"  {name}: reference {was}, now {is_}")
    sys.exit(replan)
print("the final state equals the reference, all 4207 bytes")
# The same end reached a pass early or late is a change of the game's timing.
with open(sys.argv[2], encoding="utf-8") as f:
    expected = "".join(line for line in f if not line.startswith("#"))
pace = trace_pace(open("trace.txt", encoding="utf-8").read())
if pace != expected:
    sys.exit("the run's pace differs from the reference:\n  reference: " + expected.replace("\n", " ")
             + "\n  now:       " + pace.replace("\n", " ") + "\n" + replan)
print("the pace equals the reference: " + pace.replace("\n", " ").strip())
PY
