#!/bin/sh
# Bad options end the program with a message and exit code 2 before the game
# starts; --help and --version answer and end.
set -eu
bin=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }

refused() {  # expected message, options...
    want=$1; shift
    status=0
    "$bin" "$@" > "$out/out.txt" 2> "$out/err.txt" || status=$?
    [ "$status" -eq 2 ] || fail "exit code $status for: $*"
    grep -qF -- "$want" "$out/err.txt" || { cat "$out/err.txt" >&2; fail "no '$want' for: $*"; }
}

printf 'not a recording' > "$out/junk.keys"
refused "unknown option '--fast'" --fast
refused "--script needs a file" --script
refused "--scale takes a whole number 1..16, not '0'" --scale 0
refused "--scale takes a whole number 1..16, not '2x'" --scale 2x
refused "no data directory '$out/nowhere'" --data "$out/nowhere"
refused "$out/junk.keys: not a key recording" --data "$data" --replay "$out/junk.keys"
refused "cannot read $out/none.keys" --data "$data" --replay "$out/none.keys"
refused "cannot write $out/no/dir.trace" --data "$data" --trace "$out/no/dir.trace"

"$bin" --help > "$out/help.txt" || fail "--help failed"
grep -q -- '--script FILE' "$out/help.txt" || fail "--help does not list --script"
"$bin" --version | grep -Eq "^ravmel [0-9]+\.[0-9]+" || fail "--version does not say ravmel and a version"
echo ok
