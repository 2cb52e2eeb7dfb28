#!/bin/sh
# With no display to open a window on, the game writes the reason to
# "error.txt" and ends at once, rather than running unseen.
set -eu
bin=$(dirname "$1")/ravmel out=$3
rm -rf "$out" && mkdir -p "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }

printf '드로우 객체 생성 실패' | iconv -f UTF-8 -t CP949 > "$out/expected.txt"
# A driver that does not exist, and none named with no display around.
for driver in bogus ""; do
    rm -rf "$out/data" && mkdir "$out/data"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy \
        timeout 30 "$bin" --data "$out/data" > "$out/log.txt" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$out/log.txt" >&2; fail "driver '$driver': exit code $status"; }
    cmp "$out/data/error.txt" "$out/expected.txt" || fail "driver '$driver': error.txt does not hold the reason"
done
echo ok
