#!/usr/bin/env python3
"""Map overview images: each field region and place of a built data directory as a PNG,
seen from straight above, one square per cell.

  render_maps.py DATA_DIR OUT_DIR [--scale N]

Ground tiles get a flat colour each (content/tiles.md); on top, entrances and exits are
white squares, treasures yellow, locked doors orange, the places where the bells work
magenta, and the characters of npc.dta red dots. Writes region0.png .. region7.png,
field.png (the whole field as one picture) and map08.png .. map26.png.
"""
import os

import inspect_formats as fmt
import toolargs
from inspect_save import NPC, get, records

SIDE = 67
# one colour per ground tile number 0..43
GROUND = [
    (86, 160, 64), (110, 170, 80), (168, 136, 88), (150, 150, 150), (222, 206, 140),
    (90, 150, 220), (40, 80, 170), (140, 96, 50), (180, 160, 60), (34, 110, 40),
    (20, 80, 50), (120, 100, 80), (130, 130, 120), (100, 120, 80), (200, 120, 60),
    (180, 180, 200), (80, 60, 50), (150, 110, 170), (200, 200, 190), (170, 120, 70),
    (160, 160, 150), (170, 40, 40), (190, 160, 110), (110, 110, 120), (220, 210, 180),
    (200, 170, 80), (90, 100, 130), (120, 70, 30), (100, 90, 90), (70, 70, 70),
    (200, 200, 200), (130, 80, 40), (150, 100, 50), (200, 190, 220), (230, 190, 40),
    (160, 110, 60), (90, 70, 60), (60, 50, 45), (180, 90, 30), (200, 180, 160),
    (80, 110, 160), (160, 130, 90), (150, 120, 80), (120, 40, 150)]
VOID = (0, 0, 0)


def png(path, width, height, pixels):
    """Writes an RGB PNG; pixels is a bytes object of width*height*3."""
    fmt.write(path, fmt.png_rgb(width, height, pixels))


def cell_colour(g, o):
    if 8 <= o <= 24:
        return (255, 255, 255)
    if o in (31, 33, 35, 37, 39, 41, 43, 45, 47):
        return (255, 230, 0)
    if o in (30, 32, 34, 36, 38, 40, 42, 44, 46):
        return (255, 130, 0)
    if o == 7:
        return (255, 0, 255)
    return GROUND[g] if 0 <= g < len(GROUND) else VOID


def render(ground, objects, npcs, width, height, scale):
    """ground/objects: functions (x, y) -> value; npcs: list of (x, y)."""
    img = bytearray(width * scale * height * scale * 3)
    stride = width * scale * 3
    people = set(npcs)
    for y in range(height):
        for x in range(width):
            col = cell_colour(ground(x, y), objects(x, y))
            for dy in range(scale):
                row = (y * scale + dy) * stride
                for dx in range(scale):
                    p = row + (x * scale + dx) * 3
                    inner = 0 < dx < scale - 1 and 0 < dy < scale - 1
                    img[p:p + 3] = bytes((230, 20, 20) if (x, y) in people and inner else col)
    return bytes(img)


def signed(b):
    return b - 256 if b > 127 else b


def read(path):
    with open(path, "rb") as f:
        return f.read()


def npc_cells(npc, m):
    """The cells of map m's characters (its 20 records of npc.dta, as far as the file goes)."""
    return [(get(r, "x", NPC), get(r, "y", NPC)) for r in records(npc, NPC)[m * 20:(m + 1) * 20]
            if get(r, "id", NPC) > 61]


def main():
    parser = toolargs.Parser(__doc__)
    toolargs.add_data_dir(parser)
    parser.add_argument("out", metavar="OUT_DIR")
    parser.add_argument("--scale", type=toolargs.positive_int, default=6, help="pixels a cell (6)")
    args = parser.parse_args()
    data, out, scale = args.data, args.out, args.scale

    os.makedirs(out, exist_ok=True)
    npc = read(os.path.join(data, "npc.dta"))
    fd, fo = read(os.path.join(data, "field.dta")), read(os.path.join(data, "field.ojt"))
    n = SIDE * SIDE
    for r in range(8):
        g, o = fd[r * n:(r + 1) * n], fo[r * n:(r + 1) * n]
        img = render(lambda x, y: signed(g[y * SIDE + x]), lambda x, y: signed(o[y * SIDE + x]),
                     npc_cells(npc, r), SIDE, SIDE, scale)
        png(os.path.join(out, f"region{r}.png"), SIDE * scale, SIDE * scale, img)
    # the whole field: region r's cell (x, y) lies at (50(r%2)+x, 50(r//2)+y)
    W, H = 50 + SIDE, 150 + SIDE

    def world(layer):
        def at(x, y):
            r = min(y // 50, 3) * 2 + min(x // 50, 1)
            lx, ly = x - 50 * (r % 2), y - 50 * (r // 2)
            return signed(layer[r * n + ly * SIDE + lx])
        return at
    people = [(50 * (r % 2) + x, 50 * (r // 2) + y) for r in range(8) for x, y in npc_cells(npc, r)]
    small = max(2, scale // 2)
    png(os.path.join(out, "field.png"), W * small, H * small,
        render(world(fd), world(fo), people, W, H, small))
    for m in range(8, 27):
        g, o = read(os.path.join(data, f"{m - 8}.dta")), read(os.path.join(data, f"{m - 8}.ojt"))
        img = render(lambda x, y: signed(g[y * SIDE + x]), lambda x, y: signed(o[y * SIDE + x]),
                     npc_cells(npc, m), SIDE, SIDE, scale)
        png(os.path.join(out, f"map{m:02d}.png"), SIDE * scale, SIDE * scale, img)


if __name__ == "__main__":
    main()
