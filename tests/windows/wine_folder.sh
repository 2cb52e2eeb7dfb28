#!/bin/sh
# wine_folder.sh -- the Windows folder as players get it: the zip holds the two
# programs, their DLLs, the pack, the SoundFont, the README and the licences;
# unpacked into a folder whose path holds Korean characters, its
# ravmel-headless.exe plays a new game there and saves beside the data.
# Arguments: the zip, a scratch directory.
set -eu
zip=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out"
folder="$out/게임 폴더"
python3 - "$zip" "$folder" <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
top = names[0].split("/")[0]
need = ["ravmel.exe", "ravmel-headless.exe", "SDL2.dll", "SDL2_mixer.dll", "libfluidsynth-3.dll",
        "libpng16.dll", "TimGM6mb.sf2", "README.txt", "LICENSE.txt", "licences/copyright.txt",
        "licences/content.txt", "licences/SDL2.txt", "data/install.dta", "data/ravmel-pack.txt"]
missing = [n for n in need if f"{top}/{n}" not in names]
if missing:
    sys.exit("the zip lacks " + ", ".join(missing))
leftovers = [n for n in names if "/data/save." in n or n.endswith("error.txt")]
if leftovers:
    sys.exit("the zip holds build leftovers: " + ", ".join(leftovers))
zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2] + ".unzipped")
import os, shutil
shutil.move(os.path.join(sys.argv[2] + ".unzipped", top), sys.argv[2])
PY
exe="$folder/ravmel-headless.exe"
# From its own folder, without --data: the pack in data/ beside the program.
cat > "$out/save.txt" <<'KEYS'
key Space
key Enter
wait 4000
key Space
wait 500
key F8
key Down 2
key Enter
key Enter
wait 300
KEYS
(cd "$out" && "$here/wine_run.sh" "$exe" --script "$out/save.txt" --trace "$out/run.trace") ||
    fail "ravmel-headless.exe failed in $folder"
grep -q 'music start o.mid' "$out/run.trace" || fail "the title did not play"
grep -q messagebox "$out/run.trace" && fail "it reported: $(grep messagebox "$out/run.trace")"
[ -f "$folder/data/save.000" ] || fail "no save.000 beside the data in $folder/data"
[ "$(wc -c < "$folder/data/save.000")" -eq 4207 ] || fail "save.000 is not 4207 bytes"
"$here/wine_run.sh" "$exe" --check-data | grep -q "게임 폴더.data: the free content pack; the game can be played" ||
    fail "the data check does not find the pack in $folder/data"
echo "the zip unpacked into '$folder' plays its pack and saves beside it"
