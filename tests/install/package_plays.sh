#!/bin/sh
# The Debian package made by cpack names its dependencies and, unpacked with
# dpkg -x into a scratch root, plays its own pack from there. Skipped (77)
# without cpack or dpkg-deb.
set -eu
build=$1 out=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v cpack > /dev/null && command -v dpkg-deb > /dev/null || { echo "skipped: no cpack or dpkg-deb"; exit 77; }
rm -rf "$out" && mkdir -p "$out/root" "$out/elsewhere"

cpack --config "$build/CPackConfig.cmake" -B "$out/package" > "$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -5 "$out/cpack.log")"
deb=$(ls "$out"/package/ravmel_*.deb 2> /dev/null | head -1)
[ -n "$deb" ] || fail "no .deb made"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfluidsynth3 libpng16-16 libc6; do
    echo "$depends" | grep -q "$need" || fail "the package does not depend on $need: $depends"
done
dpkg-deb -c "$deb" | grep -Eq 'share/ravmel/(save\.|error\.txt|ravmel-.*\.png)' && fail "build leftovers packed"

for doc in copyright changelog.gz README.md licences/unifont.txt; do
    dpkg-deb -c "$deb" | grep -q "usr/share/doc/ravmel/$doc\$" || fail "no usr/share/doc/ravmel/$doc"
done

dpkg -x "$deb" "$out/root"
# ./dev package puts the game in usr/games, as Debian keeps games; a build
# configured by hand keeps bin/.
game=$out/root/usr/games/ravmel
[ -x "$game" ] || game=$out/root/usr/bin/ravmel
[ -x "$game" ] || fail "no usr/games/ravmel or usr/bin/ravmel in the package"
printf 'wait 3000\nquit\n' > "$out/title.txt"
cd "$out/elsewhere"
HOME=$out/elsewhere XDG_DATA_HOME=$out/elsewhere/share \
    "$game" --headless --script "$out/title.txt" --trace "$out/run.trace" 2> "$out/err.txt" ||
    fail "the unpacked game failed: $(cat "$out/err.txt")"
grep -q 'music start o.mid' "$out/run.trace" || fail "the unpacked game did not reach its title"
grep -q messagebox "$out/run.trace" && fail "the unpacked game reported: $(grep messagebox "$out/run.trace")"
"$game" --check-data | grep -q "$out/root/usr/share/ravmel: the free content pack; the game can be played" ||
    fail "the unpacked pack does not pass the data check"
echo ok
