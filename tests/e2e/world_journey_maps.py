#!/usr/bin/env python3
"""world_journey_maps.py -- writes a tiny world for the story journey: one place (map 9)
where the hero starts boxed in by two characters, a treasure and a locked spot."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from inspect_save import DEFENCE, HERO, INVENTORY, WEAPON, blank, put, put_record  # noqa: E402

NONE = "없음"  # the name of an empty slot


def record(layout, **fields):
    """A record of the save's layouts; the data tables hold the same records."""
    r = blank(layout)
    for name, value in fields.items():
        put(r, name, value, layout)
    return bytes(r)


def weapon(name, kind, power, weight):
    return record(WEAPON, name=name, kind=kind, reach=1, power=power, weight=weight, price=100)


def defence_spell(name, kind, power, mp_cost, learn_cost):
    return record(DEFENCE, name=name, kind=kind, power=power, mpCost=mp_cost, learnCost=learn_cost)


def item(name, kind, value):
    return record(INVENTORY, name=name, kind=kind, value=value, count=1)


def hero(name, hp, hp_max, mp, job, strength):
    h = bytearray(record(HERO, name=name, hp=hp, hpMax=hp_max, mp=mp, mpMax=mp, ap=10, apMax=10,
                         attack=5, defence=3, strength=strength, job=job))
    for piece in ("weapon", "armour", "shield", "hat", "shoes"):
        put(h, piece + ".name", NONE, HERO)
    return bytes(h)


def npc(x, y, code):
    # Limits one cell either side: every step is refused, the character stays put.
    return struct.pack("<10b", x, y, x + 1, y + 1, x - 1, y - 1, 0, 0, code, 0)


def main(out):
    os.makedirs(out, exist_ok=True)

    def write(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    items = [item("item%d" % n, 19, n) for n in range(41)]
    items[17] = item("key", 31, 0)        # the gift of character 63 opens spot 30
    items[21] = item("tonic", 20, 3)      # what spot 30 gives
    write("item.dta", b"".join(items))
    write("awepon.dta", b"".join(weapon("wpn%d" % n, 1, n, 1) for n in range(20)))
    write("hero.dta", b"".join([hero("h0", 50, 50, 0, 1, 20), hero("Su", 60, 60, 20, 2, 20),
                                hero("h2", 50, 50, 0, 1, 20), hero("h3", 50, 50, 0, 1, 20)]))

    state = bytearray(4207)
    put_record(state, "heroes[0]", hero("Ra", 40, 100, 0, 1, 50))
    put_record(state, "weaponBag[0]", weapon("sword", 1, 7, 5))
    put_record(state, "defenceSpellBag[0]", defence_spell("heal", 1, 30, 3, 5))
    for i in range(1, 10):
        put(state, "defenceSpellBag[%d].name" % i, NONE)
        put(state, "weaponBag[%d].name" % i, NONE)
    for i in range(20):
        put(state, "inventory[%d].name" % i, NONE)
    write("install.dta", bytes(state))

    # Map 9 is "1.dta"/"1.ojt"; a new game stands the hero on cell (38, 58).
    ground = bytearray(67 * 67)
    objects = bytearray(67 * 67)
    objects[58 * 67 + 37] = 31  # west: a treasure
    objects[58 * 67 + 39] = 30  # east: a locked spot
    write("1.dta", bytes(ground))
    write("1.ojt", bytes(objects))
    blocks = bytearray(27 * 200)
    blocks[9 * 200:9 * 200 + 20] = npc(38, 59, 63) + npc(38, 57, 68)  # south and north
    write("npc.dta", bytes(blocks))

    ids = ["006", "010", "076", "082", "083", "096", "120", "169", "176"]
    say = "".join("%s\nline %s\n.\n" % (i, i) for i in ids)
    write("say.txt", say.encode("cp949"))


if __name__ == "__main__":
    main(sys.argv[1])
