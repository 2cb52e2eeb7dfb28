#!/usr/bin/env python3
"""story_world.py -- writes a tiny world for the story journey: one place (map 9)
where the hero starts boxed in by two characters, a treasure and a locked spot."""
import os
import struct
import sys

NONE = "없음".encode("cp949")


def text(s, width):
    b = s.encode("cp949")[: width - 1]
    return b + b"\0" * (width - len(b))


def weapon(name, kind, power, weight):
    return text(name, 10) + struct.pack("<bbbbh", kind, 1, power, weight, 100)


def defence_spell(name, kind, power, mp_cost, learn_cost):
    return text(name, 14) + struct.pack("<bhbhxx", kind, power, mp_cost, learn_cost)


def item(name, kind, value):
    return text(name, 14) + struct.pack("<bhb", kind, value, 1)


def hero(name, hp, hp_max, mp, job, strength):
    h = bytearray(616)
    h[2:12] = text(name, 10)
    struct.pack_into("<10h", h, 12, hp, hp_max, mp, mp, 10, 10, 0, 5, 3, strength)
    struct.pack_into("<bbb", h, 32, job, 0, 0)
    for off, size in [(35, 16), (51, 15), (66, 15), (81, 15), (96, 15)]:
        h[off:off + 4] = NONE
    return bytes(h)


def npc(x, y, code):
    # Limits one cell either side: every step is refused, the character stays put.
    return struct.pack("<10b", x, y, x + 1, y + 1, x - 1, y - 1, 0, 0, code, 0)


def main(out):
    os.makedirs(out, exist_ok=True)

    def put(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    items = [item("item%d" % n, 19, n) for n in range(41)]
    items[17] = item("key", 31, 0)        # the gift of character 63 opens spot 30
    items[21] = item("tonic", 20, 3)      # what spot 30 gives
    put("item.dta", b"".join(items))
    put("awepon.dta", b"".join(weapon("wpn%d" % n, 1, n, 1) for n in range(20)))
    put("hero.dta", b"".join([hero("h0", 50, 50, 0, 1, 20), hero("Su", 60, 60, 20, 2, 20),
                               hero("h2", 50, 50, 0, 1, 20), hero("h3", 50, 50, 0, 1, 20)]))

    state = bytearray(4207)
    state[43:43 + 616] = hero("Ra", 40, 100, 0, 1, 50)
    state[3087:3087 + 16] = weapon("sword", 1, 7, 5)
    state[2717:2717 + 22] = defence_spell("heal", 1, 30, 3, 5)
    for i in range(1, 10):
        state[2717 + 22 * i:2717 + 22 * i + 4] = NONE
        state[3087 + 16 * i:3087 + 16 * i + 4] = NONE
    for i in range(20):
        state[3847 + 18 * i:3847 + 18 * i + 4] = NONE
    put("install.dta", bytes(state))

    # Map 9 is "1.dta"/"1.ojt"; a new game stands the hero on cell (38, 58).
    ground = bytearray(67 * 67)
    objects = bytearray(67 * 67)
    objects[58 * 67 + 37] = 31  # west: a treasure
    objects[58 * 67 + 39] = 30  # east: a locked spot
    put("1.dta", bytes(ground))
    put("1.ojt", bytes(objects))
    blocks = bytearray(27 * 200)
    blocks[9 * 200:9 * 200 + 20] = npc(38, 59, 63) + npc(38, 57, 68)  # south and north
    put("npc.dta", bytes(blocks))

    ids = ["006", "010", "076", "082", "083", "096", "120", "169", "176"]
    say = "".join("%s\nline %s\n.\n" % (i, i) for i in ids)
    put("say.txt", say.encode("cp949"))


if __name__ == "__main__":
    main(sys.argv[1])
