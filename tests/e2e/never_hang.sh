#!/usr/bin/env bash
# F10, and a script that simply ends (the headless window closing), end the
# run promptly wherever the game waits: the logo, the title menu, the slot
# menu, an opening page, the field, a walk, the Space menu, the party menu,
# a battle's pages, command menus and target cursor, and the ending pages.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -euo pipefail
bin=$1 data=$2 scratch=$3
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
rm -rf "$scratch" && mkdir -p "$scratch"
[ -f "$data/land.til" ] || { echo "no content pack built; skipped"; exit 0; }
cp -r "$data" "$scratch/data"
cd "$scratch"

# Slot 0: two strong heroes on map 5, where battles come; slot 1: the same
# with the end-of-game flag, so continuing it plays the ending.
PYTHONPATH="$tools" python3 - <<'PY'
from inspect_save import FIELDS, get, put
state = bytearray(open("data/install.dta", "rb").read())
for name, value in (("mapNumber", 5), ("posX", 31), ("posY", 22), ("partySize", 2)):
    put(state, name, value)
first = [name for name, _, _ in FIELDS if name.startswith("heroes[0].")]
for h in range(2):
    hero = "heroes[%d]." % h
    for name in first:  # the second hero starts as a copy of the first
        put(state, name.replace("heroes[0].", hero), get(state, name))
    for name, value in (("hp", 999), ("hpMax", 999), ("attack", 1000), ("status", 0),
                        ("battleFigure", 1 + 16 * h)):
        put(state, hero + name, value)
open("data/save.000", "wb").write(state)
put(state, "eventFlags[30]", 1)  # the end of the game
open("data/save.001", "wb").write(state)
PY

FIELD='key Space|key Down|key Enter|key Enter|wait 500'
FIGHT='key Left|key Enter|key Right|key Enter|key Left|key Enter|key Right|key Esc'
fights() { local i; for ((i = 0; i < $1; ++i)); do printf '|%s' "$FIGHT"; done; }

# About where the first battle of slot 0 begins, counted in keys pressed.
long="$FIELD$(fights 200)"
tr '|' '\n' <<< "$long" > probe.txt
timeout 120 "$bin" --script probe.txt --data data --trace probe.trace
first=$(awk '$2 == "key" && $4 == "down" { n++ } / music start f.mid/ { print n; exit }' probe.trace)
[ -n "$first" ] || { echo "no battle came in the probe run"; exit 1; }

places=(
    "logo|wait 200"
    "title menu|key Space|wait 500"
    "slot menu|key Space|key Down|key Enter|wait 300"
    "opening page|key Space|key Enter|wait 1500"
    "field|$FIELD"
    "walk|$FIELD|hold Left|wait 300"
    "Space menu|$FIELD|key Space|wait 200"
    "party menu|$FIELD|key F8|wait 200"
    "ending page|key Space|key Down|key Enter|key Down|key Enter|wait 3000"
    "ending fade|key Space|key Down|key Enter|key Down|key Enter|wait 6000|key Space"
)
# Every key from the one that starts the battle through two rounds: its
# opening page, the command menus, the target cursor, the strikes.
keys=$(tr '|' '\n' <<< "$long")
for ((k = first - 5; k <= first + 20; ++k)); do
    places+=("battle key $k|$(head -n "$k" <<< "$keys" | paste -sd '|')")
done

# How long after F10 went down the run ended, in virtual ms.
quit_delay() {
    awk '$2 == "key" && $3 == "68" && $4 == "down" && !k { k = $1 }
         $2 == "quit" { q = $1 } END { if (!k || !q) exit 1; print q - k }' "$1"
}

fail=0
n=0
for place in "${places[@]}"; do
    name=${place%%|*} steps=${place#*|}
    n=$((n + 1))
    tr '|' '\n' <<< "$steps" > "ends-$n.txt"
    { cat "ends-$n.txt"; echo "key F10"; echo "wait 60000"; } > "f10-$n.txt"
    for kind in ends f10; do
        status=0
        timeout 60 "$bin" --script "$kind-$n.txt" --data data --trace "$kind-$n.trace" \
            > /dev/null 2> "$kind-$n.err" || status=$?
        if [ "$status" -eq 124 ] || [ "$status" -gt 128 ]; then
            echo "$name, $kind: the run hung or crashed (status $status)"; fail=1; continue
        fi
        grep -q '^[0-9]* quit$' "$kind-$n.trace" ||
            { echo "$name, $kind: the run ended without its quit"; fail=1; }
        if [ "$kind" = f10 ]; then
            delay=$(quit_delay "f10-$n.trace") || { echo "$name: no F10 or quit seen"; fail=1; continue; }
            [ "$delay" -lt 1000 ] || { echo "$name: quit came $delay ms after F10"; fail=1; }
        fi
    done
done
[ "$fail" -eq 0 ] && echo "ok: $n places, each ended by F10 and by the script's end"
exit "$fail"
