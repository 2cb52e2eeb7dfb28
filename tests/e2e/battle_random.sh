#!/bin/sh
# Random battles on the free content pack, played from the title's continue:
# a strong pair of heroes wins fight after fight and is paid for each; a frail
# one loses its first fight and the game ends in game over.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
game=$1 data=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

# A save on map 5 (enemy types 1 and 2) beside 감자골, with two heroes, one in
# each row of the party's column 2, so that "Left, Enter" at the cursor
# reaches both rows of the enemies' front column.
make_run() { # name strength
    mkdir -p "$scratch/$1"
    cp -r "$data"/. "$scratch/$1/"
    python3 - "$data/install.dta" "$scratch/$1/save.000" "$2" <<'PY'
import struct, sys
state = bytearray(open(sys.argv[1], 'rb').read())
strong = sys.argv[3] == 'strong'
state[34:37] = bytes([5, 31, 22])          # mapNumber, posX, posY
state[40:42] = struct.pack('<h', 0)        # money
state[42] = 2                              # partySize
hero = bytearray(state[43:43 + 616])
for h in range(2):
    r = bytearray(hero)
    hp = 999 if strong else 1
    struct.pack_into('<hh', r, 12, hp, hp)                  # hp, hpMax
    struct.pack_into('<h', r, 26, 1000 if strong else 0)    # attack
    struct.pack_into('<h', r, 28, 0)                        # defence
    r[32 + 1] = 0                                           # status
    r[34] = 1 + 16 * h                                      # battleFigure
    for piece in (51, 66, 81, 96):                          # nothing worn
        r[piece + 11] = 0
    state[43 + 616 * h:43 + 616 * (h + 1)] = r
open(sys.argv[2], 'wb').write(state)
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

check() { python3 - "$@"; }

# --- victory after victory
make_run win strong
script 400 "state $scratch/win/after.bin" > "$scratch/win.txt"
"$game" --script "$scratch/win.txt" --data "$scratch/win" --trace "$scratch/win.trace" \
    2> "$scratch/win.err" || { echo "run failed"; cat "$scratch/win.err"; exit 1; }
check "$scratch/win.trace" "$scratch/win/after.bin" <<'PY'
import struct, sys
lines = open(sys.argv[1], encoding='utf-8').read().splitlines()
# Where music plays, every battle but perhaps the last gives way to the field.
music = [l.split()[-1] for l in lines if ' music start ' in l]
for i, piece in enumerate(music):
    if piece == 'f.mid' and i + 1 < len(music):
        assert music[i + 1] == 't.mid', music
state = open(sys.argv[2], 'rb').read()
assert len(state) == 4207, 'no state dump: the run ended early'
money = struct.unpack_from('<h', state, 40)[0]
# Types 1 and 2 pay 4 or 9 a head: several won fights
assert money >= 40, 'too little paid: %d' % money
for h in range(2):
    hp, exp = (struct.unpack_from('<h', state, 43 + 616 * h + o)[0] for o in (12, 24))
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
import os, struct, sys
lines = open(sys.argv[1], encoding='utf-8').read().splitlines()
assert not os.path.exists(sys.argv[2]), 'the game went on after the lost battle'
# game over: the picture fades in and the first key ends the run
events = [l.split(' ', 1)[1] for l in lines if not l.endswith(' present')]
assert events[-1] == 'quit' and 'fade out' in events[-8:], events[-8:]
state = open(sys.argv[3], 'rb').read()
for h in range(2):
    o = 43 + 616 * h
    hp, status = struct.unpack_from('<h', state, o + 12)[0], state[o + 33]
    assert (hp, status) == (0, 3), 'hero %d: hp %d status %d' % (h, hp, status)
assert struct.unpack_from('<h', state, 40)[0] == 0, 'a lost battle paid'
print('lost the first battle; game over')
PY
