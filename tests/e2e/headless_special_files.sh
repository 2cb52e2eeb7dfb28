#!/usr/bin/env bash
# Special files where files belong: a directory, a FIFO or a device given as
# the script or the recording is refused before the game starts (exit 2); a
# full disk under --record is said and ends with exit 1; FIFOs, devices and
# directories in place of data files count as missing files, named on the
# terminal, and the game plays on.
set -euo pipefail
bin=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
cd "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'wait 2000\nkey Enter\nwait 2500\nkey Enter\nwait 1500\n' > walk.txt
mkdir folder
mkfifo fifo
ln -s /dev/zero zero
for opt in --script --replay; do
    for file in folder fifo zero /dev/null; do
        status=0
        timeout 10 "$bin" --data "$data" "$opt" "$file" --trace run.trace 2> err.txt || status=$?
        [ "$status" -eq 2 ] || fail "$opt $file: exit code $status"
        grep -q "cannot read .*$file (not a regular file)" err.txt ||
            { cat err.txt >&2; fail "$opt $file: no message naming it"; }
        [ ! -e run.trace ] || fail "$opt $file: the game started"
    done
done

# A FIFO or a directory to write the recording, trace or final state into.
for opt in --record --trace --final-state; do
    for file in fifo folder; do
        status=0
        timeout 10 "$bin" --data "$data" --script walk.txt "$opt" "$file" 2> err.txt || status=$?
        [ "$status" -eq 2 ] && grep -q "cannot write $file" err.txt ||
            { cat err.txt >&2; fail "$opt $file: exit code $status"; }
    done
done

# A full disk: the recording's writes fail, the run says so and fails.
if [ -w /dev/full ]; then
    status=0
    timeout 30 "$bin" --data "$data" --script walk.txt --record /dev/full 2> err.txt || status=$?
    [ "$status" -eq 1 ] || fail "--record on a full disk: exit code $status"
    grep -q 'cannot write the recording /dev/full: No space left on device' err.txt ||
        { cat err.txt >&2; fail "the full disk is not said"; }
fi

# Data files that are no regular files: played as if they were missing.
cp -r "$data" pack
rm -f pack/demo.txt pack/1.wav pack/112.pal pack/quorlin.kdf
rm -rf pack/land.til
mkfifo pack/demo.txt
mkfifo pack/1.wav
ln -s /dev/zero pack/112.pal
ln -s /dev/zero pack/quorlin.kdf
mkdir pack/land.til
status=0
timeout 30 "$bin" --data pack --script walk.txt --final-state final.bin 2> err.txt || status=$?
[ "$status" -eq 0 ] || { cat err.txt >&2; fail "special data files: exit code $status"; }
for name in demo.txt 1.wav 112.pal quorlin.kdf land.til; do
    grep -q "pack/$name: not a regular file, treated as missing" err.txt ||
        { cat err.txt >&2; fail "$name is not named"; }
done
[ "$(stat -c %s final.bin)" = 4207 ] || fail "no final state"
echo ok
