"""The maps and their characters: content/maps/*.txt -> field.dta, field.ojt, 0..18.dta,
0..18.ojt and npc.dta.

A map source holds a legend (character, ground tile, object code, description) and a grid
of one character per cell. field.txt is the whole field as one world of 117 x 217 cells;
region r is cut from it at column 50(r%2), row 50(r//2), so that neighbouring regions share
their overlapping cells and walking over an edge is seamless. placeNN.txt is map NN.
"""
import os

from _pack import ContentError, int8, read_table, write

MAP_SIDE = 67
WORLD_W, WORLD_H = 50 + MAP_SIDE, 3 * 50 + MAP_SIDE   # 117 x 217
REGIONS = 8
PLACES = range(8, 27)
NPCS_PER_MAP = 20


def read_map(path, width, height):
    """Returns (ground, objects) as lists of rows of ints."""
    legend, grid, mode = {}, [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            # comments come before the legend; inside it '#' is a map character like any other
            if mode is None and line.startswith("#") or mode != "grid" and not line.strip():
                continue
            if line in ("legend", "grid"):
                mode = line
                continue
            if mode == "legend":
                cells = line.split()
                if len(cells) < 3 or len(cells[0]) != 1:
                    raise ContentError(f"{path}:{number}: legend lines read: CHAR TILE CODE what")
                legend[cells[0]] = (int(cells[1]), int(cells[2]))
            elif mode == "grid":
                if len(line) != width:
                    raise ContentError(f"{path}:{number}: grid row of {len(line)} cells, expected {width}")
                for x, ch in enumerate(line):
                    if ch not in legend:
                        raise ContentError(f"{path}:{number}: cell ({x}, {len(grid)}) '{ch}' is not in the legend")
                grid.append(line)
            else:
                raise ContentError(f"{path}:{number}: expected 'legend' or 'grid'")
    if len(grid) != height:
        raise ContentError(f"{path}: grid of {len(grid)} rows, expected {height}")
    ground = [[legend[ch][0] for ch in row] for row in grid]
    objects = [[legend[ch][1] for ch in row] for row in grid]
    return ground, objects


def layer(rows, x0, y0):
    out = bytearray()
    for y in range(y0, y0 + MAP_SIDE):
        out.extend(v & 0xFF for v in rows[y][x0:x0 + MAP_SIDE])
    return bytes(out)


def npc_block(rows, m):
    records = []
    for r in rows:
        w = r["_line"]
        x, y = int(r["x"]), int(r["y"])
        if r["box"] == "-":
            x0, y0, x1, y1 = x, y, x, y
        else:
            x0, y0, x1, y1 = map(int, r["box"].split(","))
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                raise ContentError(f"{w}: ({x}, {y}) lies outside its box")
        # wandering keeps x above xFloor and below xLimit
        records.append(int8(x, w) + int8(y, w) + int8(x1 + 1, w) + int8(y1 + 1, w)
                       + int8(x0 - 1, w) + int8(y0 - 1, w) + int8(r["pose"], w)
                       + int8(r["base"], w) + int8(r["code"], w) + b"\0")
    if len(records) > NPCS_PER_MAP:
        raise ContentError(f"npcs.txt: map {m} has {len(records)} characters, at most {NPCS_PER_MAP}")
    return b"".join(records) + bytes(10 * (NPCS_PER_MAP - len(records)))


def build(content_dir, out_dir):
    d = os.path.join(content_dir, "maps")
    ground, objects = read_map(os.path.join(d, "field.txt"), WORLD_W, WORLD_H)
    dta, ojt = bytearray(), bytearray()
    for r in range(REGIONS):
        x0, y0 = 50 * (r % 2), 50 * (r // 2)
        dta += layer(ground, x0, y0)
        ojt += layer(objects, x0, y0)
    write(out_dir, "field.dta", bytes(dta))
    write(out_dir, "field.ojt", bytes(ojt))
    for m in PLACES:
        g, o = read_map(os.path.join(d, f"place{m:02d}.txt"), MAP_SIDE, MAP_SIDE)
        write(out_dir, f"{m - 8}.dta", layer(g, 0, 0))
        write(out_dir, f"{m - 8}.ojt", layer(o, 0, 0))
    rows = read_table(os.path.join(d, "npcs.txt"))
    blocks = []
    for m in range(27):
        blocks.append(npc_block([r for r in rows if int(r["map"]) == m], m))
    for r in rows:
        if not 0 <= int(r["map"]) < 27:
            raise ContentError(f"{r['_line']}: map {r['map']} does not exist")
    write(out_dir, "npc.dta", b"".join(blocks))
