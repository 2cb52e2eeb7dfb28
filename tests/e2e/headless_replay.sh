#!/bin/sh
# A recorded run replayed gives the same state dumps and the same trace.
set -eu
bin=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$out/play.txt" <<SCRIPT
wait 2000
key Enter
wait 3000
key Enter 3
wait 1000
state $out/mid.state
key Down 2
key Right
hold LShift
key Space
release LShift
key Esc
wait 700
SCRIPT

run() {  # name, arguments...
    name=$1; shift
    status=0
    timeout 120 "$bin" --data "$data" --trace "$out/$name.trace" --final-state "$out/$name.final" "$@" \
        > "$out/$name.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$out/$name.log" >&2; fail "$name: exit code $status"; }
}

run record --script "$out/play.txt" --record "$out/play.keys"
cp "$out/mid.state" "$out/mid.recorded"
run replay --replay "$out/play.keys"
run both --replay "$out/play.keys" --script "$out/play.txt"

[ "$(wc -c < "$out/record.final")" -eq 4207 ] || fail "no final state"
cmp "$out/record.final" "$out/replay.final" || fail "replay ends in another state"
cmp "$out/record.final" "$out/both.final" || fail "replay beside the script ends in another state"
cmp "$out/mid.recorded" "$out/mid.state" || fail "the script's state dump differs under replay"
cmp "$out/record.trace" "$out/replay.trace" || fail "replay trace differs"
cmp "$out/record.trace" "$out/both.trace" || fail "replay-with-script trace differs"
grep -q ' key 28 down$' "$out/record.trace" || fail "the trace shows no key"
echo ok
