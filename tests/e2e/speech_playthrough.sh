#!/usr/bin/env bash
# speech_playthrough.sh -- the recorded playthrough with speech on: every text
# shown in the message window, every menu opened and every story line is said
# (tools/check_speech.py on the trace), and the game ends in the very state the
# playthrough without speech ends in (tests/playthrough/final-state.txt).
# Arguments: the headless binary, the built data dir, a scratch dir.
set -euo pipefail
bin=$1 data=$2 scratch=$3
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$scratch" && mkdir -p "$scratch"
cd "$scratch"
"$bin" --script "$here/playthrough/playthrough.keys" --data "$data" --speech --trace trace.txt \
  > out.txt 2>&1
python3 "$here/../tools/check_speech.py" trace.txt
PYTHONPATH="$here/../tools" python3 - "$here/playthrough/final-state.txt" <<'PY'
import sys
import inspect_save
with open(sys.argv[1], encoding="utf-8") as f:
    reference = inspect_save.from_text(f.read())
if open("st", "rb").read() != reference:
    sys.exit("with speech on the playthrough ends in another state than without it")
print("with speech on the final state equals the reference, all 4207 bytes")
PY
