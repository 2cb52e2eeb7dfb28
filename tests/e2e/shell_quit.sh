#!/usr/bin/env bash
# F10 ends a run at once, on an empty data directory and inside the title of the real pack;
# the run before it still answers shots and state dumps.
set -euo pipefail
bin=$1 data=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch/empty"
cd "$scratch"

cat > script.txt <<'END'
wait 1000
shot shot.png
state state.bin
key F10
wait 60000
END

# Prints how long after F10 went down the run ended, in virtual ms.
quit_delay() {
    awk '$2 == "key" && $3 == "68" && $4 == "down" && !k { k = $1 }
         $2 == "quit" { q = $1 } END { if (!k || !q) exit 1; print q - k }' "$1"
}

timeout 60 "$bin" --script script.txt --data empty --trace empty.trace
[ "$(stat -c %s state.bin)" = 4207 ] || { echo "state dump is not 4207 bytes"; exit 1; }
[ -s shot.png ] || { echo "no shot"; exit 1; }
[ ! -e empty/error.txt ] || { echo "display set-up failed: $(cat empty/error.txt)"; exit 1; }
delay=$(quit_delay empty.trace) || { echo "no F10 or quit in the trace"; cat empty.trace; exit 1; }
[ "$delay" -lt 1000 ] || { echo "quit took $delay ms after F10"; exit 1; }

if [ -f "$data/land.til" ]; then
    timeout 60 "$bin" --script script.txt --data "$data" --trace pack.trace
    delay=$(quit_delay pack.trace) || { echo "no F10 or quit in the pack trace"; exit 1; }
    [ "$delay" -lt 1000 ] || { echo "quit from the title took $delay ms"; exit 1; }
fi
echo ok
