#!/usr/bin/env bash
# SIGTERM and SIGINT end a run within a second, as F10 does: exit code 0, the
# final state written, the signal and the quit in the trace.
set -euo pipefail
bin=$1 data=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"

# The logo waits for a key that never comes: minutes of virtual time.
printf 'wait 2000000000\n' > script.txt

for sig in TERM INT; do
    rm -f final.bin run.trace
    "$bin" --script script.txt --data "$data" --trace run.trace --final-state final.bin \
        > out.txt 2>&1 &
    pid=$!
    # The signal goes in once the game is running (its first frame is in the
    # trace): a slow start (a sanitizer build on a busy machine) is not timed.
    for _ in $(seq 400); do
        grep -q ' present$' run.trace 2>/dev/null && break
        sleep 0.05
    done
    kill -s "$sig" "$pid"
    ended=""
    for _ in $(seq 20); do
        if ! kill -0 "$pid" 2>/dev/null; then ended=yes; break; fi
        sleep 0.05
    done
    if [ -z "$ended" ]; then
        kill -KILL "$pid" 2>/dev/null || true
        echo "SIG$sig: still running a second later"; exit 1
    fi
    rc=0; wait "$pid" || rc=$?
    [ "$rc" = 0 ] || { echo "SIG$sig: exit code $rc"; cat out.txt; exit 1; }
    [ "$(stat -c %s final.bin 2>/dev/null)" = 4207 ] || { echo "SIG$sig: no final state"; exit 1; }
    grep -q " signal $sig$" run.trace || { echo "SIG$sig: not in the trace"; tail -3 run.trace; exit 1; }
    grep -A1 " signal $sig$" run.trace | grep -q " quit$" || { echo "SIG$sig: no quit after it"; exit 1; }
done
# A signal while a long script is still being read (before the game runs)
# ends the run as F10 does too: the recording and the final state written.
python3 -c 'import sys; open(sys.argv[1], "w").write("# a long script\n" * 1048000 + "wait 2000000000\n")' \
    long.txt
rm -f final.bin run.trace run.keys
"$bin" --script long.txt --data "$data" --trace run.trace --final-state final.bin \
    --record run.keys > out.txt 2>&1 &
pid=$!
sleep 0.1
kill -s TERM "$pid"
rc=0; wait "$pid" || rc=$?
[ "$rc" = 0 ] || { echo "SIGTERM while the script is read: exit code $rc"; cat out.txt; exit 1; }
[ "$(stat -c %s final.bin 2>/dev/null)" = 4207 ] || { echo "early SIGTERM: no final state"; exit 1; }
[ -s run.keys ] && grep -q " signal TERM$" run.trace || { echo "early SIGTERM: no recording or trace"; exit 1; }
echo ok
