"""PLACEHOLDER art of the free content pack: flat-coloured tiles, figures and pictures in
the game's exact formats and frame counts (112.pal, land.til, hero.til, man1..3.til,
war1..4.til, enemy1..4.til, fback.til, back.pcx, logo/open1/open2/dead/end1..4.dta).
The tile meanings are those of content/tiles.md."""
import struct

from _pack import write
from _canvas import PALETTE
from _tiles import land_tiles
from _figures import battle_sheets, field_sheets

T = 255  # transparent
CLASSIC = [(0, 0, 0), (12, 16, 44), (0, 42, 0), (0, 42, 42), (63, 21, 21), (42, 0, 42), (42, 21, 0),
           (42, 42, 42), (26, 26, 26), (21, 21, 63), (21, 63, 21), (21, 63, 63), (63, 21, 21),
           (63, 21, 63), (63, 63, 21), (63, 63, 63)]
# flat colour of each ground tile (6-bit), content/tiles.md order
TILE = [(20, 40, 16), (26, 42, 20), (42, 34, 22), (36, 36, 36), (54, 50, 34), None, None,
        (34, 24, 12), (44, 40, 14), (8, 28, 10), (5, 20, 12), (30, 25, 20), (32, 32, 30),
        (24, 30, 20), (50, 30, 16), (44, 44, 50), (20, 15, 12), (36, 28, 42), (50, 50, 46),
        (42, 30, 18), (40, 40, 38), (42, 10, 10), (46, 40, 28), (27, 27, 30), (54, 52, 44),
        (50, 42, 20), (22, 25, 32), (30, 18, 8), (25, 22, 22), (18, 18, 18), (50, 50, 50),
        (32, 20, 10), (38, 25, 12), (50, 46, 54), (57, 47, 10), (40, 27, 15), (22, 17, 15),
        (15, 12, 11), (45, 22, 8), (50, 45, 40), (20, 27, 40), (40, 32, 22), (38, 30, 20), None]
TALL = {9: 30, 10: 34, 11: 30, 12: 8, 14: 20, 15: 24, 16: 18, 17: 30, 18: 22, 23: 22, 24: 20,
        25: 22, 26: 22, 27: 20, 28: 22, 36: 24, 38: 20}
CYCLE = [(10, 24, 50), (14, 30, 54), (18, 36, 58), (14, 30, 54), (10, 24, 50)]   # 139..143
# figure colours: (body, head) per figure kind, from base 0 in steps of 4
KINDS = [(1, 44), (7, 44), (8, 44), (2, 44), (15, 44), (5, 44), (6, 44), (4, 44), (3, 44),
         (13, 44), (14, 44), (12, 44), (4, 44), (8, 44), (15, 44), (6, 44), (9, 44), (13, 44),
         (5, 44), (10, 44), (11, 11), (0, 12)]


def palette():
    return bytes(18) + bytes(v for c in PALETTE for v in c)


def til(frames):
    out = bytearray(30)
    for w, h, pixels in frames:
        out += struct.pack("<hhh", w, h, 0) + bytes(pixels)
    return bytes(out)


def diamond_tile(n):
    tall = TALL.get(n, 0)
    w, h = 32, 16 + tall
    top, side = 16 + n, 60 + n
    px = []
    for y in range(h):
        for x in range(w):
            dy = y - tall
            if dy >= 0:
                half = 16 - abs(2 * dy - 15)
                inside = abs(2 * x - 31) < half + 1
                if n in (5, 6, 43):
                    colour = 139 + (x + dy) % 5 if n != 43 else 139 + (x * 3 + dy) % 5
                else:
                    colour = top if (x + y) % 7 else side
                px.append(colour if inside else T)
            else:
                inside = 6 <= x < 26 if n not in (9, 10) else abs(x - 16) < 3 + (y * 10) // max(tall, 1)
                px.append((side if x < 16 else top) if inside else T)
    return w, h, px


def figure(body, head, frame, w=16, h=24):
    walk, north = frame % 2, frame >= 2
    px = []
    for y in range(h):
        for x in range(w):
            c = T
            if 2 <= y < 8 and 5 <= x < 11:
                c = 0 if north and y < 6 else head if head != 44 else 104
            elif 8 <= y < 18 and 3 <= x < 13:
                c = body
            elif 18 <= y < 24 and ((4 <= x < 7 and (walk or y < 22)) or (9 <= x < 12 and (not walk or y < 22))):
                c = 0
            px.append(c)
    return w, h, px


def battle_figure(body, frame):
    w, h = 32, 40
    hurt = frame == 0
    stage = (frame - 1) % 3 if frame else 0
    px = []
    for y in range(h):
        for x in range(w):
            c = T
            if 4 <= y < 12 and 12 <= x < 20:
                c = 104
            elif 12 <= y < 30 and 9 <= x < 23:
                c = 12 if hurt else body
            elif 30 <= y < 40 and (10 <= x < 14 or 18 <= x < 22):
                c = 0
            if not hurt and stage and 14 <= y < 16 and 0 <= x < 9 + 4 * (2 - stage):
                c = 15
            px.append(c)
    return w, h, px


def enemy_frame(t, frame):
    big = t == 22
    w = h = 64 if big else 40
    colour = 16 + (t * 7) % 44
    px = []
    for y in range(h):
        for x in range(w):
            dx, dy = x - w / 2 + (3 if frame == 1 else 0), y - h / 2
            inside = dx * dx + dy * dy < (w / 2 - 2) ** 2
            c = (12 if frame == 2 else colour) if inside else T
            if inside and abs(dy + h / 6) < 3 and abs(abs(dx) - w / 6) < 3:
                c = 15
            px.append(c)
    return w, h, px


def rle(pixels, w=640, h=480):
    out = bytearray(128)
    out[12:16] = struct.pack("<i", w - 1)
    out[16:20] = struct.pack("<i", h - 1)
    i, n = 0, len(pixels)
    while i < n:
        v, run = pixels[i], 1
        while i + run < n and run < 63 and pixels[i + run] == v:
            run += 1
        if run == 1 and v < 0xC0:
            out.append(v)
        else:
            out += bytes((0xC0 | run, v))
        i += run
    return bytes(out)


def picture(kind):
    px = bytearray(640 * 480)
    for y in range(480):
        for x in range(640):
            if kind == "dead":
                c = 4 if y > 300 else 0
            elif kind.startswith("end"):
                c = 14 if y < 160 else 10 if y < 300 else 2
            else:
                c = 1 if y < 280 else 2 if y < 400 else 6
            px[y * 640 + x] = c
    return rle(bytes(px))


def overlay():
    px = bytearray(640 * 480)
    for y in range(480):
        for x in range(640):
            if 30 <= x <= 607 and 342 <= y <= 434:
                c = 0
            elif 36 <= x <= 604 and 16 <= y <= 330:
                c = T
            elif x < 4 or x > 635 or y < 4 or y > 475:
                c = 7
            else:
                c = 8
            px[y * 640 + x] = c
    return rle(bytes(px))


def battle_ground(indoor):
    w, h = 160, 120
    px = []
    for y in range(h):
        for x in range(w):
            px.append((36 if (x // 16 + y // 8) % 2 else 20) if indoor else (16 if (x * 7 + y * 3) % 11 else 17))
    return w, h, px


def build(content_dir, out_dir):
    write(out_dir, "112.pal", palette())
    write(out_dir, "land.til", til([t.frame() for t in land_tiles()]))
    for name, frames in field_sheets().items():
        write(out_dir, name, til(frames))
    for name, frames in battle_sheets().items():
        write(out_dir, name, til(frames))
    types = list(range(1, 23))
    for name, count in [("enemy1.til", 21), ("enemy2.til", 18), ("enemy3.til", 24), ("enemy4.til", 3)]:
        chunk, types = types[:count // 3], types[count // 3:]
        write(out_dir, name, til([enemy_frame(t, f) for t in chunk for f in range(3)]))
    write(out_dir, "fback.til", til([battle_ground(True), battle_ground(False)]))
    write(out_dir, "back.pcx", overlay())
    for name in ["logo", "open1", "open2", "dead", "end1", "end2", "end3", "end4"]:
        write(out_dir, f"{name}.dta", picture(name))
