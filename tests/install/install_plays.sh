#!/bin/sh
# A clean install into a fresh prefix plays its own pack from the menu
# entry's command, run from a directory that holds no game data.
set -eu
build=$1 out=$2
rm -rf "$out" && mkdir -p "$out/elsewhere"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A screenshot taken while playing from the build tree stays there.
shot=$build/data/ravmel-19990101-000000.png
printf 'png' > "$shot"
cmake --install "$build" --prefix "$out/prefix" > "$out/install.log"
rm -f "$shot"
prefix=$out/prefix
for f in bin/ravmel share/ravmel/say.txt share/ravmel/ravmel-pack.txt share/man/man6/ravmel.6.gz \
    share/icons/hicolor/48x48/apps/ravmel.png share/ravmel-tools/inspect_save.py; do
    [ -e "$prefix/$f" ] || fail "no $f installed"
done
ls "$prefix/share/ravmel" | grep -Eq '^(save\.|error\.txt|\.built|ravmel-.*\.png)' && fail "build leftovers installed"
entry=$prefix/share/applications/ravmel.desktop
grep -q '^Icon=ravmel$' "$entry" || fail "the menu entry names no icon"
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = "$prefix/bin/ravmel" ] || fail "the menu entry runs '$command'"

printf 'wait 3000\nquit\n' > "$out/title.txt"
cd "$out/elsewhere"
$command --headless --script "$out/title.txt" --trace "$out/run.trace" 2> "$out/err.txt" ||
    fail "the installed game failed: $(cat "$out/err.txt")"
grep -q 'music start o.mid' "$out/run.trace" || fail "the installed game did not reach its title"
grep -q messagebox "$out/run.trace" && fail "the installed game reported: $(grep messagebox "$out/run.trace")"
# The installed pack is the program's data even where it can be written to
# (as here, or as root): a save goes to the user's data directory.
cat > "$out/save.txt" <<'SCRIPT'
key Space
key Enter
key Space
wait 500
key F8
key Down 2
key Enter
key Enter
wait 500
SCRIPT
XDG_DATA_HOME=$out/xdg $command --headless --script "$out/save.txt" 2> "$out/err.txt" ||
    fail "the installed game failed to save: $(cat "$out/err.txt")"
[ -s "$out/xdg/ravmel/save.000" ] || fail "no save in the user's data directory"
ls "$prefix/share/ravmel" | grep -Eq '^(save\.|error\.txt)' && fail "the game wrote into the installed pack"
$command --check-data | grep -q "$prefix/share/ravmel: the free content pack; the game can be played" ||
    fail "the installed pack does not pass the data check"
echo ok
