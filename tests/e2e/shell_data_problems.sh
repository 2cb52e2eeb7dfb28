#!/bin/sh
# A data directory with problems --check-data would name: the game says them
# in one line at start-up and plays on; a whole pack says nothing.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
bin=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
cd "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'wait 3000\nquit\n' > title.txt

"$bin" --data "$data" --script title.txt 2> whole.txt || fail "the whole pack did not play"
grep -q 'check-data' whole.txt && fail "the whole pack was said to have problems: $(cat whole.txt)"

cp -r "$data" broken
rm broken/say.txt
head -c 20 "$data/hero.til" > broken/hero.til
"$bin" --data broken --script title.txt --trace run.trace 2> err.txt ||
    fail "the game did not play on: $(cat err.txt)"
[ "$(grep -c 'check-data' err.txt)" -eq 1 ] || { cat err.txt >&2; fail "not one line"; }
line=$(grep 'check-data' err.txt)
for problem in "say.txt: missing" "hero.til: 20 bytes"; do
    case $line in *"$problem"*) ;; *) fail "the line does not say '$problem': $line" ;; esac
done
grep -q 'music start o.mid' run.trace || fail "the title did not come"
echo ok
