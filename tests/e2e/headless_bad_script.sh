#!/bin/sh
# Bad scripts are refused with their line number before the game starts.
set -eu
bin=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }

check() {  # script text, expected message
    printf '%b' "$1" > "$out/bad.txt"
    rm -f "$out/bad.trace"
    status=0
    "$bin" --data "$data" --script "$out/bad.txt" --trace "$out/bad.trace" 2> "$out/err.txt" || status=$?
    [ "$status" -eq 2 ] || fail "exit code $status for: $1"
    grep -qF "$2" "$out/err.txt" || { cat "$out/err.txt" >&2; fail "no '$2' in the message"; }
    [ ! -e "$out/bad.trace" ] || fail "the game started for: $1"
}

check 'wait 100\nkey Enter\nkey Entr\n' "bad.txt: line 3: unknown key name 'Entr'"
check '# comment\npress Enter\n' "bad.txt: line 2: unknown command 'press'"
check 'key #300\n' "line 1: unknown key name '#300'"
status=0
"$bin" --data "$data" --script "$out/missing.txt" 2> "$out/err.txt" || status=$?
[ "$status" -eq 2 ] || fail "a missing script gave exit code $status"
echo ok
