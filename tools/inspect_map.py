#!/usr/bin/env python3
"""A region of one map as a PNG, seen from above, with every object code written in.

  inspect_map.py DATA_DIR MAP OUT.png [X0 Y0 X1 Y1] [--cell N]

MAP is the map number the game uses: 0..7 the field regions (field.dta and
field.ojt, one 67x67 block each), 8..26 the places (0.dta/0.ojt .. 18.dta/18.ojt).
The region runs from (X0, Y0) to (X1, Y1), both included (default the whole
67x67 map). Each cell is --cell pixels (default 16) in the mean colour of its
ground tile in land.til; a non-empty object code is written on it in yellow;
the characters of npc.dta are boxed in red with their code. Cells outside the
map are black.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import inspect_formats as fmt  # noqa: E402
import toolargs  # noqa: E402

SIDE = 67
CELLS = SIDE * SIDE


def layers(data_dir, m):
    if 0 <= m <= 7:
        ground = fmt.read(os.path.join(data_dir, "field.dta"))[m * CELLS:(m + 1) * CELLS]
        objects = fmt.read(os.path.join(data_dir, "field.ojt"))[m * CELLS:(m + 1) * CELLS]
    elif 8 <= m <= 26:
        ground = fmt.read(os.path.join(data_dir, f"{m - 8}.dta"))[:CELLS]
        objects = fmt.read(os.path.join(data_dir, f"{m - 8}.ojt"))[:CELLS]
    else:
        raise fmt.FormatError(f"no map {m}: maps are 0..26")
    return ground.ljust(CELLS, b"\0"), objects.ljust(CELLS, b"\0")


def tile_colours(data_dir):
    """Mean colour of each ground tile, transparent pixels left out."""
    path = os.path.join(data_dir, "land.til")
    pal = os.path.join(data_dir, "112.pal")
    colours = fmt.palette(fmt.read(pal)) if os.path.exists(pal) else fmt.grey_palette()
    frames = fmt.til_frames(fmt.read(path))[0] if os.path.exists(path) else []
    means = []
    for _, _, _, pixels in frames:
        shown = [colours[p] for p in pixels if p != fmt.TRANSPARENT] or [(0, 0, 0)]
        means.append(tuple(sum(c[i] for c in shown) // len(shown) for i in range(3)))
    return means


def characters(data_dir, m):
    path = os.path.join(data_dir, "npc.dta")
    block = fmt.read(path)[m * 200:(m + 1) * 200] if os.path.exists(path) else b""
    people = {}
    for i in range(0, len(block) - 9, 10):
        code = block[i + 8] - 256 if block[i + 8] > 127 else block[i + 8]
        if code > 61:
            people[(block[i], block[i + 1])] = code
    return people


def render(data_dir, m, x0, y0, x1, y1, cell):
    ground, objects = layers(data_dir, m)
    means, people = tile_colours(data_dir), characters(data_dir, m)
    img = fmt.Canvas((x1 - x0 + 1) * cell, (y1 - y0 + 1) * cell)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px, py = (x - x0) * cell, (y - y0) * cell
            if not (0 <= x < SIDE and 0 <= y < SIDE):
                continue
            g, o = ground[y * SIDE + x], objects[y * SIDE + x]
            img.fill(px, py, cell, cell, means[g] if g < len(means) else (255, 0, 255))
            if (x, y) in people:
                img.frame(px, py, cell, cell, (230, 20, 20))
                img.number(px + 2, py + cell - 7, people[(x, y)], (255, 120, 120))
            if o:
                img.number(px + 2, py + 2, o, (255, 230, 0))
    return img


def main(argv):
    parser = toolargs.Parser(__doc__)
    toolargs.add_data_dir(parser)
    parser.add_argument("map", metavar="MAP", type=int, help="the map number (0..26)")
    parser.add_argument("out", metavar="OUT.png")
    parser.add_argument("region", metavar="X0 Y0 X1 Y1", type=int, nargs="*",
                        help="the region's corners, both included (default the whole map)")
    parser.add_argument("--cell", type=int, default=16, help="pixels a cell (16; at least 8)")
    args = parser.parse_args(argv)
    if len(args.region) not in (0, 4):
        parser.error("the region takes four numbers: X0 Y0 X1 Y1")
    if args.cell < 8:
        parser.error("--cell takes 8 pixels or more")
    try:
        x0, y0, x1, y1 = args.region or (0, 0, SIDE - 1, SIDE - 1)
        if x1 < x0 or y1 < y0:
            raise fmt.FormatError("the region's second corner must lie below and right of the first")
        fmt.write(args.out, render(args.data, args.map, x0, y0, x1, y1, args.cell).png())
    except (OSError, ValueError, fmt.FormatError) as e:
        sys.exit(f"inspect_map: {e}")


if __name__ == "__main__":
    main(sys.argv[1:])
