#!/bin/sh
# A script that waits, takes a shot and a state dump ends cleanly, on the
# built data and on an empty data directory alike.
set -eu
bin=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out/empty"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height from the PNG header, as "00000280 000001e0".
png_size() { od -An -tx1 -j16 -N8 "$1" | tr -d ' \n'; }

for dir in "$data" "$out/empty"; do
    name=$(basename "$dir")
    cat > "$out/$name.txt" <<SCRIPT
# let the title come up, then look at it
wait 3000
shot $out/$name.png
state $out/$name.state
key Enter
wait 500
SCRIPT
    status=0
    timeout 120 "$bin" --data "$dir" --script "$out/$name.txt" --trace "$out/$name.trace" \
        > "$out/$name.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$out/$name.log" >&2; fail "$name: exit code $status"; }
    [ -f "$out/$name.png" ] || fail "$name: no shot"
    [ "$(png_size "$out/$name.png")" = "00000280000001e0" ] || fail "$name: shot is not 640x480"
    [ "$(wc -c < "$out/$name.state")" -eq 4207 ] || fail "$name: state dump is not 4207 bytes"
    grep -q '^[0-9]* quit$' "$out/$name.trace" || fail "$name: the trace shows no quit"
done
echo ok
