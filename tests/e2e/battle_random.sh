#!/bin/sh
# Random battles on the free content pack, played from the title's continue:
# a strong pair of heroes wins fight after fight and is paid for each; a frail
# one loses its first fight and the game ends in game over.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
game=$1 data=$2 scratch=$3
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"

# A save on map 5 (enemy types 1 and 2) beside 감자골, with two heroes, one in
# each row of the party's column 2, so that "Left, Enter" at the cursor
# reaches both rows of the enemies' front column.
make_run() { # name strength
    mkdir -p "$scratch/$1"
    cp -r "$data"/. "$scratch/$1/"
    PYTHONPATH="$tools" python3 - "$data/install.dta" "$scratch/$1/save.000" "$2" <<'PY'
import sys
from inspect_save import FIELDS, get, put
state = bytearray(open(sys.argv[1], 'rb').read())
strong = sys.argv[3] == 'strong'
for name, value in (('mapNumber', 5), ('posX', 31), ('posY', 22), ('money', 0), ('partySize', 2)):
    put(state, name, value)
first = [name for name, _, _ in FIELDS if name.startswith('heroes[0].')]
for h in range(2):
    hero = 'heroes[%d].' % h
    for name in first:  # the second hero starts as a copy of the first
        put(state, name.replace('heroes[0].', hero), get(state, name))
    hp = 999 if strong else 1
    for name, value in (('hp', hp), ('hpMax', hp), ('attack', 1000 if strong else 0),
                        ('defence', 0), ('status', 0), ('battleFigure', 1 + 16 * h)):
        put(state, hero + name, value)
    for piece in ('armour', 'shield', 'hat', 'shoes'):  # nothing worn
        put(state, hero + piece + '.power', 0)
open(sys.argv[2], 'wb').write(state)
if not strong:  # foes no blow can fell: the first fight is lost, whatever the dice
    import os
    from inspect_save import ENEMY, nth_record, put_nth_record
    path = os.path.join(os.path.dirname(sys.argv[2]), 'enemy.dta')
    table = bytearray(open(path, 'rb').read())
    for t in (1, 2):
        foe = bytearray(nth_record(table, ENEMY, t))
        put(foe, 'hp', 30000, ENEMY)
        put_nth_record(table, ENEMY, t, foe)
    open(path, 'wb').write(table)
PY
}

# Title: logo, continue, slot 0; then walk left and right (a blocked step
# still rolls for an encounter); Enter and Esc do nothing on the field. In a
# battle the command menu ignores Left and Right, Enter attacks, the cursor
# takes Left or Right and Enter; a hero with no enemy in its row passes with
# Esc. Three Enters a round let the Esc fall on a menu every other round.
script() { # repeats ending
    {
        echo "wait 3000"; echo "key Enter"; echo "wait 3000"
        echo "key Down"; echo "key Enter"; echo "wait 500"; echo "key Enter"; echo "wait 3000"
        i=0
        while [ $i -lt "$1" ]; do
            echo "key Left"; echo "key Enter"; echo "key Right"; echo "key Enter"
            echo "key Left"; echo "key Enter"; echo "key Right"; echo "key Esc"
            i=$((i + 1))
        done
        echo "$2"
    }
}

check() { PYTHONPATH="$tools" python3 - "$@"; }

# --- victory after victory
make_run win strong
script 400 "state $scratch/win/after.bin" > "$scratch/win.txt"
"$game" --script "$scratch/win.txt" --data "$scratch/win" --trace "$scratch/win.trace" \
    2> "$scratch/win.err" || { echo "run failed"; cat "$scratch/win.err"; exit 1; }
check "$scratch/win.trace" "$scratch/win/after.bin" <<'PY'
import sys
from inspect_save import get
lines = open(sys.argv[1], encoding='utf-8').read().splitlines()
# Where music plays, every battle but perhaps the last gives way to the field.
music = [l.split()[-1] for l in lines if ' music start ' in l]
for i, piece in enumerate(music):
    if piece == 'f.mid' and i + 1 < len(music):
        assert music[i + 1] == 't.mid', music
state = open(sys.argv[2], 'rb').read()
assert len(state) == 4207, 'no state dump: the run ended early'
money = get(state, 'money')
# Types 1 and 2 pay 4 or 9 a head: several won fights
assert money >= 40, 'too little paid: %d' % money
for h in range(2):
    hp, exp = get(state, 'heroes[%d].hp' % h), get(state, 'heroes[%d].experience' % h)
    assert hp > 0, 'hero %d fell' % h
    assert exp > 0, 'hero %d never struck' % h
print('won battles worth', money)
PY

# --- a lost battle ends the game
make_run lose frail
script 400 "state $scratch/lose/after.bin" > "$scratch/lose.txt"
"$game" --script "$scratch/lose.txt" --data "$scratch/lose" --trace "$scratch/lose.trace" \
    --final-state "$scratch/lose.bin" 2> "$scratch/lose.err" ||
    { echo "run failed"; cat "$scratch/lose.err"; exit 1; }
check "$scratch/lose.trace" "$scratch/lose/after.bin" "$scratch/lose.bin" <<'PY'
import os, sys
from inspect_save import get
lines = open(sys.argv[1], encoding='utf-8').read().splitlines()
assert not os.path.exists(sys.argv[2]), 'the game went on after the lost battle'
# game over: the picture fades in and the first key ends the run
events = [l.split(' ', 1)[1] for l in lines if not l.endswith(' present')]
assert events[-1] == 'quit' and 'fade out' in events[-8:], events[-8:]
state = open(sys.argv[3], 'rb').read()
for h in range(2):
    hp, status = get(state, 'heroes[%d].hp' % h), get(state, 'heroes[%d].status' % h)
    assert (hp, status) == (0, 3), 'hero %d: hp %d status %d' % (h, hp, status)
assert get(state, 'money') == 0, 'a lost battle paid'
print('lost the first battle; game over')
PY
