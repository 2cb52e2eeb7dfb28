"""The 44 ground tiles of land.til, drawn by code (meanings: content/tiles.md).

Every tile is 32 wide; its lowest 16 rows hold the ground diamond, tall tiles rise above.
Ground textures are written in the view's own axes (a runs down-right along a row of
cells, b down-left along a column), with periods that divide a cell, so that neighbouring
tiles of one kind join without a seam. Blocks (walls, roofs) are isometric boxes whose
faces carry courses and beams that run on into the next box."""
import math

from _canvas import Canvas, R, T, Rand, hash2, tone

W = 32
CYC = [139, 140, 141, 142, 143]


def in_diamond(x, dy):
    return abs(2 * x - 31) + 2 * abs(2 * dy - 15) < 32


def ab(x, dy):
    """View axes of a pixel of the diamond: a along the row of cells, b along the column."""
    return dy + (x - 15.5) / 2 + 8, dy - (x - 15.5) / 2 + 8


def ground(h, paint):
    c = Canvas(W, h)
    for dy in range(16):
        for x in range(W):
            if in_diamond(x, dy):
                a, b = ab(x, dy)
                c.set(x, h - 16 + dy, paint(x, dy, a, b))
    return c


def speckle(ramp, lo, hi, seed):
    def paint(x, dy, a, b):
        n = hash2(int(a * 2) % 32, int(b * 2) % 32, seed) / 65535
        return ramp[lo + min(hi - lo, int(n * (hi - lo + 1)))]
    return paint


# ------------------------------------------------------------------ ground textures
def grass_paint(seed=1):
    g = R["grass"]

    def paint(x, dy, a, b):
        n = hash2(x, dy, seed) % 100
        base = tone(g, 0.42 + 0.10 * math.sin(a * 0.8) * math.sin(b * 0.7), x, dy)
        if n < 8:
            return g[2]
        if n > 93:
            return g[6]
        return base
    return paint


def tufts(c, seed, count, colours):
    r = Rand(seed)
    h = c.h
    for _ in range(count):
        x, dy = 4 + r.below(24), 3 + r.below(10)
        if not in_diamond(x, dy) or not in_diamond(x, dy + 1):
            continue
        y = h - 16 + dy
        c.set(x, y, colours[0])
        c.set(x, y - 1, colours[1])
        c.set(x + 1, y, colours[0])


def t_grass(flowers=False):
    c = ground(16, grass_paint(7))
    tufts(c, 3, 9, [R["grass"][2], R["grass"][6]])
    if flowers:
        r = Rand(11)
        for colour in [15, 14, 192 + 5, 15, 14, 12, 15]:
            x, dy = 5 + r.below(22), 3 + r.below(10)
            if in_diamond(x - 1, dy) and in_diamond(x + 1, dy) and in_diamond(x, dy + 1):
                y = 16 - 16 + dy
                for px, py in ((x, y - 1), (x - 1, y), (x + 1, y), (x, y + 1)):
                    c.set(px, py, colour)
                c.set(x, y, 104 + 6)
    return c


def t_dirt():
    e = R["earth"]

    def paint(x, dy, a, b):
        n = hash2(x, dy, 21) % 100
        if n < 6:
            return e[2]
        if n > 95:
            return e[6]
        return tone(e, 0.5 + 0.06 * math.sin(b * 1.3), x, dy)
    return ground(16, paint)


def cobbles(ramp, size, seed, light=0.55, mortar=1):
    def paint(x, dy, a, b):
        row = int(b // size)
        aa = a + (size / 2 if row % 2 else 0)
        ia, ib = int(aa // size), row
        fa, fb = aa % size, b % size
        if fa < 0.75 * mortar or fb < 0.75 * mortar:
            return ramp[1]
        v = light + (hash2(ia % 8, ib % 8, seed) % 5 - 2) * 0.06
        if fa < 1.5 or fb < 1.5:
            v += 0.18  # the worn upper edge of a stone catches the light
        if fa > size - 1.25 or fb > size - 1.25:
            v -= 0.15
        return tone(ramp, v, x, dy)
    return paint


def t_sand():
    s = R["sand"]

    def paint(x, dy, a, b):
        n = hash2(x, dy, 41) % 100
        ripple = math.sin(a * 1.1 + math.sin(b * 0.5)) * 0.08
        if n < 5:
            return s[3]
        return tone(s, 0.62 + ripple, x, dy)
    return ground(16, paint)


def t_water(deep):
    w = R["water"]

    def paint(x, dy, a, b):
        wave = (a * 0.9 + 2.2 * math.sin(b * 0.8)) % 8
        if wave < (1.0 if deep else 1.4):
            return CYC[int(b // 2) % 5]
        return tone(w, (0.28 if deep else 0.52) + 0.06 * math.sin(a * 0.6 + b * 0.4), x, dy)
    return ground(16, paint)


def t_bridge():
    wd = R["wood"]
    water = t_water(True)

    def paint(x, dy, a, b):
        if 3.5 <= b <= 12.5:
            if a % 4 < 0.7:
                return wd[1]
            return tone(wd, 0.55 + 0.05 * (hash2(int(a // 4) % 4, 0, 5) % 3 - 1), x, dy)
        return water.get(x, dy)
    c = ground(16, paint)
    for dy in range(16):
        for x in range(1, W - 1):
            a, b = ab(x, dy)
            if in_diamond(x, dy) and (abs(b - 4) < 0.5 or abs(b - 12) < 0.5):
                c.set(x, dy - 2, wd[6] if b < 8 else wd[4])
                c.set(x, dy - 1, wd[2])
    return c


def t_field():
    e, gr = R["earth"], R["grass"]
    c = ground(19, lambda x, dy, a, b: tone(e, 0.25 + (0.12 if b % 4 < 2 else 0), x, dy))
    # rows of crops along the row of cells
    for dy in range(16):
        for x in range(W):
            if in_diamond(x, dy):
                a, b = ab(x, dy)
                if b % 4 < 1.2 and hash2(x, dy, 9) % 3:
                    y = 3 + dy
                    c.set(x, y, gr[3])
                    c.set(x, y - 1, gr[5])
                    if hash2(x, dy, 10) % 5 == 0:
                        c.set(x, y - 2, 104 + 5)
    return c


def t_marsh():
    g, w = R["olive"], R["water"]

    def paint(x, dy, a, b):
        pool = math.sin(a * 0.7) + math.sin(b * 0.9 + 1) > 1.0
        if pool:
            return CYC[int(a // 2) % 5] if hash2(x, dy, 4) % 11 == 0 else tone(w, 0.35, x, dy)
        return tone(g, 0.45 + 0.1 * math.sin(a + b), x, dy)
    c = ground(22, paint)
    r = Rand(5)
    for _ in range(7):
        x, dy = 5 + r.below(22), 4 + r.below(9)
        if not in_diamond(x, dy):
            continue
        top = 6 + dy - 2 - r.below(5)
        for y in range(top, 6 + dy):
            c.set(x, y, g[5] if y > top else g[7])
        c.set(x + (1 if r.below(2) else -1), top, 104 + 3)
    return c


def t_planks():
    wd = R["wood"]

    def paint(x, dy, a, b):
        board = int(b // 4)
        off = (board * 5) % 8
        if b % 4 < 0.8:
            return wd[1]
        if (a + off) % 16 < 0.7:
            return wd[2]
        grain = 0.04 * ((hash2(int(a) % 16, board % 4, 3) % 3) - 1)
        return tone(wd, 0.52 + grain + 0.06 * (board % 2), x, dy)
    return ground(16, paint)


def t_carpet():
    red, gold = R["red"], R["gold"]

    def paint(x, dy, a, b):
        da, db = abs(a - 8), abs(b - 8)
        if da + db < 2.2:
            return gold[6]
        if abs(da + db - 4.5) < 0.6:
            return gold[4]
        if a % 16 < 1 or b % 16 < 1:
            return red[2]
        return tone(red, 0.5 + 0.05 * math.sin(a * 2), x, dy)
    return ground(16, paint)


def t_square():
    e = R["earth"]

    def paint(x, dy, a, b):
        n = hash2(x, dy, 77) % 100
        if n < 9:
            return e[4]
        if n > 97:
            return R["stone"][5]
        if n > 91:
            return e[6]
        return tone(e, 0.58 + 0.05 * math.sin(a * 0.8) * math.sin(b * 0.8), x, dy)
    return ground(16, paint)


def t_cave_floor():
    rk = R["rock"]

    def paint(x, dy, a, b):
        n = hash2(x, dy, 55) % 100
        if n < 10:
            return rk[1]
        if n > 94:
            return rk[4]
        return tone(rk, 0.48 + 0.05 * math.sin(a * 0.9) * math.cos(b * 0.7), x, dy)
    return ground(16, paint)


def t_lair():
    gl = R["gloom"]

    def paint(x, dy, a, b):
        vein = abs(math.sin(a * 0.55 + 1.7 * math.sin(b * 0.4))) < 0.12 or abs(math.sin(b * 0.6 + a * 0.2)) < 0.08
        if vein:
            return CYC[int((a + b) // 3) % 5]
        return tone(gl, 0.3 + 0.12 * math.sin(a * 0.9) * math.sin(b * 0.9), x, dy)
    return ground(16, paint)


# ------------------------------------------------------------------ boxes
def box(h, H, top, left, right):
    """An isometric block H pixels tall on the diamond; each face painter gets (x, y, u, v)
    with u along the face (0..16) and v the height above the ground (0..H)."""
    c = Canvas(W, h)
    base = h - 8
    for y in range(h):
        for x in range(W):
            px, py = x + 0.5, y + 0.5
            k = 1 - abs(px - 16) / 16
            if abs(px - 16) / 16 + abs(py - (base - H)) / 8 < 1:
                a = (py - (base - H)) + (px - 16) / 2 + 8
                b = (py - (base - H)) - (px - 16) / 2 + 8
                c.set(x, y, top(x, y, a, b))
            elif base - H + 8 * k <= py < base + 8 * k and 0 < px < 32:
                v = base + 8 * k - py
                if px < 16:
                    c.set(x, y, left(x, y, px, v))
                else:
                    c.set(x, y, right(x, y, px - 16, v))
    return c


def bricks(ramp, light, course=4, length=8, seed=0):
    def paint(x, y, u, v):
        row = int(v // course)
        uu = u + (length / 2 if row % 2 else 0)
        if v % course < 1 or uu % length < 1:
            return ramp[max(0, int(light * 7) - 3)]
        n = (hash2(int(uu // length) % 4, row % 6, seed) % 3 - 1) * 0.05
        return tone(ramp, light + n + (0.06 if v % course > course - 1.5 else 0), x, y)
    return paint


def t_stone_wall():
    s = R["stone"]
    c = box(28, 12, cobbles(s, 8, 2, light=0.78), bricks(s, 0.58), bricks(s, 0.38))
    return c


def plaster(light, beam_ramp):
    def paint(x, y, u, v):
        if v < 3:
            return tone(R["stone"], light - 0.15, x, y)  # footing stones
        if v > 10 or u % 16 < 1.5:
            return tone(beam_ramp, light - 0.1, x, y)
        return tone(R["bone"], light + 0.2, x, y)
    return paint


def t_house_wall(door=False):
    wd = R["wood"]
    left = plaster(0.62, wd)
    if door:
        plain = left

        def left(x, y, u, v):
            if 4 <= u <= 12 and v < 10:
                if u < 5 or u > 11 or v > 9:
                    return wd[1]
                if abs(u - 8) < 0.6:
                    return wd[2]
                if 9.5 < u < 11 and 4 < v < 6:
                    return R["gold"][6]
                return tone(wd, 0.45 + (0.08 if (u // 2) % 2 else 0), x, y)
            return plain(x, y, u, v)
    # the wall's top lies in the shade of the eaves
    top = lambda x, y, a, b: wd[1] if (a + b) % 4 > 1 else wd[0]
    return box(28, 12, top, left, plaster(0.4, wd))


def t_thatch():
    st = R["straw"]

    def top(x, y, a, b):
        n = hash2(x, y, 31) % 100
        # strands running down the slope; one roof of many cells reads as one thatch
        strand = 0.06 * math.sin(a * 2.1 + math.sin(b * 0.7) * 2)
        return st[2] if n < 7 else tone(st, 0.62 + strand + (0.1 if n > 93 else 0), x, y)

    def side(light):
        def paint(x, y, u, v):
            if v < 2 + (hash2(int(u * 2), 0, 8) % 3):
                return st[1]
            streak = hash2(x, 0, 12) % 3 * 0.06
            band = 0.08 if int(v) % 7 == 0 else 0
            return tone(st, light + streak - band, x, y)
        return paint
    return box(30, 14, top, side(0.6), side(0.35))


def t_tiles():
    sl = R["slate"]

    def top(x, y, a, b):
        if b % 4 < 1:
            return sl[2]
        if (a + (2 if int(b // 4) % 2 else 0)) % 4 < 0.8:
            return sl[3]
        return tone(sl, 0.66, x, y)

    def side(light):
        def paint(x, y, u, v):
            if v < 2:
                return sl[1]
            if v % 4 < 1:
                return sl[max(0, int(light * 7) - 3)]
            if u % 3 < 0.8:
                return sl[max(0, int(light * 7) - 2)]
            return tone(sl, light + (0.1 if v % 4 > 3 else 0), x, y)
        return paint
    return box(30, 14, top, side(0.55), side(0.32))


def t_gate():
    """An open gate: the arch goes through both faces, so it reads as the way out whether
    the wall runs along a row (the south-west face shows) or along a column (the
    south-east face shows, as seen from inside a town whose gate is in its west wall)."""
    s = R["stone"]

    def arch(wall, dark):
        def paint(x, y, u, v):
            # an arch through the wall; the passage is dark, the keystones light
            r = math.hypot(u - 8, max(0, v - 7))
            if v < 7 and 3 <= u <= 13 or (v >= 7 and r < 5):
                return R["night"][1] if (u > 4) == dark else R["night"][3]
            if v < 14 and (2 <= u <= 14) and (v < 7 and (u < 3 or u > 13) or (v >= 7 and r < 6.3)):
                return s[6] if not dark else s[5]
            return wall(x, y, u, v)
        return paint
    c = box(32, 16, cobbles(s, 8, 2, light=0.78), arch(bricks(s, 0.58), False), arch(bricks(s, 0.38), True))
    # the ground under the arches shows the paved way through
    road = cobbles(s, 8, 4, light=0.55)
    for dy in range(8, 16):
        for x in list(range(4, 15)) + list(range(17, 28)):
            if in_diamond(x, dy) and c.get(x, 16 + dy) in (R["night"][1], R["night"][3]):
                if dy > 11:
                    c.set(x, 16 + dy, road(x, dy, *ab(x, dy)))
    return c


def t_cave_wall():
    rk = R["rock"]

    def rough(light):
        def paint(x, y, u, v):
            n = hash2(x, y, 17) % 100
            crack = math.sin(u * 1.7 + v * 0.5) > 0.93
            if crack or n < 6:
                return rk[1]
            return tone(rk, light + 0.08 * math.sin(v * 0.9 + u * 0.3) + (0.1 if n > 92 else 0), x, y)
        return paint

    def top(x, y, a, b):
        n = hash2(x, y, 19) % 100
        # the top of the rock is in darkness, so the lit floor reads as the way on
        return rk[0] if n < 70 else rk[1]
    return box(28, 12, top, rough(0.5), rough(0.3))


def t_locked():
    s, wd, st = R["stone"], R["wood"], R["steel"]

    def door(light, frame_paint):
        def paint(x, y, u, v):
            if 3 <= u <= 13 and v < 13:
                if u < 4 or u > 12 or v > 12:
                    return s[2]
                if abs(v - 3) < 0.8 or abs(v - 9) < 0.8:
                    return st[5] if light > 0.4 else st[3]
                if abs(u - 8) < 0.5:
                    return wd[1]
                if 9.5 < u < 11 and 5 < v < 7:
                    return 104 + 6
                return tone(wd, light, x, y)
            return frame_paint(x, y, u, v)
        return paint
    return box(32, 16, cobbles(s, 8, 2, light=0.7), door(0.5, bricks(s, 0.55)), door(0.3, bricks(s, 0.35)))


# ------------------------------------------------------------------ things standing on a tile
def t_stairs(up):
    s = R["stone"]
    if not up:
        c = ground(16, cobbles(s, 8, 6, light=0.5))
        # a dark opening with steps going down into it
        for dy in range(16):
            for x in range(W):
                a, b = ab(x, dy)
                if 3 < a < 13 and 3 < b < 13 and in_diamond(x, dy):
                    step = int((a - 3) // 2.5)
                    edge = (a - 3) % 2.5 < 0.8
                    v = 0.55 - step * 0.14
                    c.set(x, dy, s[1] if v < 0.1 else tone(s, v + (0.2 if edge else 0), x, dy))
        return c
    c = Canvas(W, 28)
    c.blit(ground(16, cobbles(s, 8, 6, light=0.5)), 0, 12)
    for k in range(4):
        step = box(28 - 2 * k, 3 * (k + 1), lambda x, y, a, b: tone(s, 0.8, x, y),
                   lambda x, y, u, v: tone(s, 0.55, x, y), lambda x, y, u, v: tone(s, 0.35, x, y))
        shrink = Canvas(W, 28)
        scale = 1 - k * 0.2
        for y in range(step.h):
            for x in range(W):
                v = step.get(x, y)
                if v != T:
                    sx = 16 + (x - 16) * scale
                    sy = (y - (step.h - 8)) * scale + (step.h - 8) - k * 2
                    shrink.set(int(round(sx)), int(round(sy)) + 2 * k, v)
        c.blit(shrink, 0, 0)
    return c


def floor_with(h, floor, things):
    c = Canvas(W, h)
    c.blit(ground(16, floor), 0, h - 16)
    things(c)
    return c


def small_box(c, cx, base_y, hw, H, top, left, right):
    """A box of half width hw (footprint hw x hw/2) standing with its bottom corner at
    (cx, base_y)."""
    for y in range(int(base_y - H - hw), int(base_y) + 1):
        for x in range(int(cx - hw), int(cx + hw) + 1):
            px, py = x + 0.5, y + 0.5
            dx = px - cx
            if abs(dx) >= hw:
                continue
            k = 1 - abs(dx) / hw
            mid = base_y - hw / 2
            if abs(dx) / hw + abs(py - (mid - H)) / (hw / 2) < 1:
                c.set(x, y, top(x, y))
            elif mid - H + hw / 2 * k <= py < mid + hw / 2 * k:
                c.set(x, y, left(x, y) if dx < 0 else right(x, y))


def flat(ramp, v):
    return lambda x, y: tone(ramp, v, x, y)


def t_counter():
    wd = R["wood"]

    def things(c):
        small_box(c, 16, 25, 14, 9, flat(wd, 0.75), flat(wd, 0.5), flat(wd, 0.3))
        c.line(4, 16, 16, 10, wd[6])
    return floor_with(26, t_planks_paint(), things)


def t_planks_paint():
    wd = R["wood"]
    return lambda x, dy, a, b: wd[2] if b % 4 < 0.8 else tone(wd, 0.5, x, dy)


def t_table():
    wd = R["wood"]

    def things(c):
        for lx, ly in ((8, 21), (24, 21), (16, 25), (16, 17)):
            c.line(lx, ly - 6, lx, ly, wd[1])
        small_box(c, 16, 19, 12, 2, flat(wd, 0.78), flat(wd, 0.45), flat(wd, 0.3))
        c.set(14, 10, 15)
        c.set(15, 10, 15)
        c.set(18, 12, R["rose"][5])
    return floor_with(26, t_planks_paint(), things)


def t_bed():
    wd, bl = R["wood"], R["cloth-blue"]

    def things(c):
        small_box(c, 16, 24, 13, 5, flat(bl, 0.65), flat(bl, 0.45), flat(wd, 0.3))
        c.ellipse(21, 12.5, 4, 2, lambda x, y: tone(R["bone"], 0.95, x, y))
    return floor_with(24, t_planks_paint(), things)


def t_chest():
    wd, gold = R["wood"], R["gold"]

    def things(c):
        small_box(c, 16, 22, 9, 6, flat(wd, 0.7), flat(wd, 0.5), flat(wd, 0.3))
        for y in range(9, 20):
            for x in range(8, 25):
                v = c.get(x, y)
                # the seam of the lid along both front faces, and the bands at its corners:
                # a closed chest, not a glint, so that it reads the same once emptied
                if v in R["wood"] and (abs(y - abs(x - 16) / 2 - 15.5) < 0.6 or (abs(x - 16) < 0.6 and y > 15)
                                       or (abs(abs(x - 16) - 8) < 0.6 and y > 11)):
                    c.set(x, y, gold[4])
        c.set(16, 17, gold[7])
        c.set(16, 18, R["night"][1])
    return floor_with(24, cobbles(R["rock"], 8, 8, light=0.4), things)


def t_barrels():
    wd = R["wood"]

    def barrel(c, cx, by, r):
        c.rect(cx - r, by - 2 * r - 2, cx + r - 1, by - 2, lambda x, y: tone(wd, 0.75 - abs(x + 0.5 - cx) / r * 0.5 - (0.1 if x > cx else 0), x, y))
        c.ellipse(cx, by - 2 * r - 2, r, r / 2, lambda x, y: tone(wd, 0.8, x, y))
        for band in (by - 4, by - 2 * r):
            for x in range(cx - r, cx + r):
                c.set(x, band, R["steel"][3])
        c.ellipse(cx, by - 2, r, r / 2, lambda x, y: tone(wd, 0.35, x, y) if y >= by - 2 else None)

    def things(c):
        barrel(c, 11, 20, 5)
        barrel(c, 21, 22, 5)
        c.ball(17, 25, 3.5, 4, R["earth"])
    return floor_with(30, cobbles(R["stone"], 8, 9, light=0.45), things)


def t_altar():
    s, red = R["stone"], R["red"]

    def things(c):
        small_box(c, 16, 27, 11, 8, flat(s, 0.85), flat(s, 0.55), flat(s, 0.35))
        small_box(c, 16, 23, 7, 0, flat(red, 0.6), flat(red, 0.4), flat(red, 0.3))
        for cx in (11, 21):
            c.line(cx, 12, cx, 15, R["bone"][7])
            c.set(cx, 11, R["fire"][6])
            c.set(cx, 10, R["fire"][4])
        c.ball(16, 14, 2.5, 2.5, R["teal"], lift=0.2)
    return floor_with(28, cobbles(s, 8, 3, light=0.5), things)


def t_well():
    s, wd = R["stone"], R["wood"]

    def things(c):
        c.ellipse(16, 28, 9, 4.5, lambda x, y: tone(s, 0.45 if x > 16 else 0.7, x, y))
        c.rect(7, 24, 24, 28, lambda x, y: tone(s, 0.75 - (x - 7) / 34, x, y) if ((x + (2 if (y // 2) % 2 else 0)) % 4) else s[2])
        c.ellipse(16, 24, 9, 4.5, lambda x, y: tone(s, 0.85, x, y))
        c.ellipse(16, 24, 6.5, 3, lambda x, y: R["water"][1])
        c.line(8, 8, 8, 24, wd[3], 2)
        c.line(24, 8, 24, 24, wd[2], 2)
        c.poly([(4, 9), (16, 2), (28, 9), (16, 13)], lambda x, y: tone(R["slate"], 0.75 if x < 16 else 0.45, x, y))
        c.line(9, 12, 23, 12, wd[1])
        c.line(16, 12, 16, 19, R["bone"][3])
        c.rect(15, 19, 17, 21, wd[4])
    return floor_with(34, speckle(R["earth"], 4, 6, 3), things)


def t_shrub():
    """A low bush of the forest's edge: round, knee-high to the hero, so that who walks
    behind it is still seen (the tall trees stand further in)."""
    c = grass_base(28)
    leaf = R["foliage"]
    c.ellipse(16, 24, 11, 3, lambda x, y: R["grass"][1] if (x + y) % 2 else None)
    for cx, cy, rx, ry in ((10, 19, 6, 5), (22, 19, 6, 5), (16, 15, 8, 6), (16, 21, 8, 4)):
        c.ball(cx, cy, rx, ry, leaf, lift=0.05)
    c.outline(leaf[0])
    return c


def t_fence():
    wd = R["wood"]

    def things(c):
        # rails along both axes, so that fences join whichever way they run
        for (x0, y0, x1, y1) in ((0, 15, 32, 31), (32, 15, 0, 31)):
            for rail in (7, 3):
                c.line(x0, y0 - rail, x1, y1 - rail, wd[5] if x0 == 0 else wd[3])
        for px, py in ((16, 23), (4, 17), (28, 17), (8, 27), (24, 27)):
            c.line(px, py - 10, px, py, wd[2])
            c.set(px, py - 10, wd[6])
        return c

    def fit(c):
        things(c)
        # keep the rails on the tile's own ground
        for y in range(c.h):
            for x in range(W):
                if x in (0, 31):
                    c.set(x, y, T)
    return floor_with(30, grass_paint(7), fit)


# ------------------------------------------------------------------ the field's tall things
def grass_base(h):
    c = Canvas(W, h)
    c.blit(ground(16, grass_paint(7)), 0, h - 16)
    return c


def t_tree():
    c = grass_base(46)
    bark, leaf = R["wood"], R["foliage"]
    c.ellipse(17, 40, 8, 3, lambda x, y: R["grass"][1] if (x + y) % 2 else None)
    c.rect(14, 26, 17, 40, lambda x, y: tone(bark, 0.55 if x < 16 else 0.3, x, y))
    c.line(17, 31, 21, 27, bark[3])
    for cx, cy, rx, ry in ((10, 22, 7, 6), (22, 21, 7, 6.5), (16, 13, 9, 8), (16, 24, 8, 5), (11, 14, 5, 5)):
        c.ball(cx, cy, rx, ry, leaf, lift=0.1)
    c.outline(leaf[0])
    return c


def t_pine():
    c = grass_base(50)
    bark, leaf = R["wood"], R["foliage"]
    c.ellipse(16, 44, 7, 2.5, lambda x, y: R["grass"][1] if (x + y) % 2 else None)
    c.rect(15, 36, 17, 44, lambda x, y: tone(bark, 0.5 if x < 16 else 0.28, x, y))
    for k, (top, bottom, half) in enumerate(((2, 16, 6), (8, 26, 9), (16, 38, 12))):
        def shade(x, y, top=top, bottom=bottom):
            v = 0.5 - (x - 16) / 24 + (y - top) / (bottom - top) * -0.1
            return tone(leaf, v + (0.12 if (x * 3 + y * 5) % 7 == 0 else 0), x, y)
        c.poly([(16, top), (16 + half, bottom), (16 + half * 0.3, bottom - 2), (16 - half * 0.3, bottom - 1), (16 - half, bottom)], shade)
    c.outline(leaf[0])
    return c


def t_mountain():
    """A stretch of ridge rather than a single cone: two summits joined by a saddle, its
    shoulders high at both sides of the tile, so that mountains on neighbouring cells run
    on into one another as a chain of ridges; snow on the crests, scree and scrub below."""
    c = grass_base(50)
    rk, sn, leaf = R["rock"], R["sky"], R["foliage"]
    crest = [(0.5, 33), (3, 28), (7, 22), (10.5, 15), (13, 18), (16, 17), (19.5, 9), (22, 13),
             (25, 19), (28.5, 24), (31.5, 31)]
    outline = crest + [(31.5, 42), (16, 50), (0.5, 42)]

    def crest_y(x):
        for (x0, y0), (x1, y1) in zip(crest, crest[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return 40

    def shade(x, y):
        # the lit western slopes: left of the line falling from each summit
        lit = (x < 10.5 + (y - 15) * 0.3) or (13 < x < 19.5 + (y - 9) * 0.35 and y > 17 + (x - 13))
        v = (0.68 if lit else 0.34) + 0.06 * math.sin(y * 0.9 + x * 0.6)
        if hash2(x, y, 90) % 9 == 0:
            v -= 0.16
        if y < crest_y(x) + 4 and y < 21:
            return tone(sn, 0.95 if lit else 0.62, x, y)
        if y > 36 + abs(x - 16) * 0.15:
            return tone(leaf, (0.58 if lit else 0.34) + 0.05 * math.sin(x * 1.3), x, y)
        return tone(rk, v - (y - 20) * 0.004, x, y)
    c.poly(outline, shade)
    c.outline(rk[0])
    return c


def t_rocks():
    c = grass_base(26)
    s = R["stone"]
    c.ball(11, 17, 7, 6, s)
    c.ball(21, 19, 6, 5, s, lift=-0.05)
    c.ball(16, 22, 5, 3.5, s, lift=0.05)
    c.outline(s[0])
    return c


def little_house(c, cx, by, roof, hw=6):
    small_box(c, cx, by, hw, 5, flat(R["bone"], 0.9), flat(R["bone"], 0.8), flat(R["bone"], 0.55))
    c.set(cx - hw // 2, by - 5, R["wood"][1])
    c.set(cx - hw // 2, by - 4, R["wood"][1])
    top = by - hw / 2 - 5
    c.poly([(cx - hw - 1, top + 1), (cx, top - 7), (cx + hw + 1, top + 1), (cx, top + hw / 2 + 1)],
           lambda x, y: tone(roof, 0.75 if x < cx else 0.45, x, y))


def t_village():
    c = grass_base(36)
    little_house(c, 10, 26, R["straw"])
    little_house(c, 22, 27, R["straw"])
    little_house(c, 16, 33, R["straw"], 7)
    c.outline(R["wood"][0])
    return c


def t_castle():
    c = grass_base(44)
    s = R["stone"]
    small_box(c, 16, 40, 14, 9, flat(s, 0.85), flat(s, 0.62), flat(s, 0.4))
    for x in range(3, 30, 3):
        y = 40 - 7 - 9 + abs(x - 16) * 0.5
        c.rect(x, int(y) - 2, x + 1, int(y), s[6] if x < 16 else s[4])
    c.rect(12, 12, 20, 30, lambda x, y: tone(s, 0.7 if x < 16 else 0.45, x, y))
    for x in (12, 14, 18, 20):
        c.rect(x, 10, x, 11, s[6])
    c.rect(14, 24, 17, 30, R["night"][1])
    c.poly([(11, 12), (16, 4), (21, 12)], lambda x, y: tone(R["red"], 0.6 if x < 16 else 0.4, x, y))
    c.line(16, 0, 16, 4, R["wood"][2])
    c.rect(17, 0, 20, 2, R["red"][6])
    c.outline(s[0])
    return c


def t_cave_mouth():
    c = grass_base(38)
    rk = R["rock"]
    c.poly([(1, 30), (6, 16), (13, 9), (21, 10), (27, 17), (31, 30), (16, 38)],
           lambda x, y: tone(rk, 0.6 - (x - 16) / 40 + 0.06 * math.sin(x + y), x, y))
    c.ellipse(15, 30, 6, 8, lambda x, y: R["night"][0] if y > 24 else R["night"][1])
    c.rect(9, 30, 21, 31, None)
    c.outline(rk[0])
    return c


def t_tower():
    c = grass_base(54)
    s = R["stone"]
    c.rect(10, 14, 22, 46, lambda x, y: tone(s, 0.72 - (x - 10) / 28, x, y) if (y % 5) else s[2])
    c.ellipse(16, 46, 6, 2, lambda x, y: tone(s, 0.4, x, y))
    c.poly([(8, 16), (16, 0), (24, 16)], lambda x, y: tone(R["purple"], 0.7 if x < 16 else 0.4, x, y))
    c.rect(14, 22, 16, 26, R["fire"][5])
    c.rect(14, 36, 17, 46, R["night"][1])
    c.outline(R["night"][0])
    return c


def t_standing_stone():
    c = grass_base(38)
    s = R["stone"]
    c.poly([(11, 34), (10, 14), (13, 5), (19, 4), (22, 12), (22, 34), (16, 36)],
           lambda x, y: tone(s, 0.7 - (x - 10) / 22, x, y))
    for x, y in ((15, 11), (16, 12), (17, 11), (15, 17), (17, 17), (16, 18), (16, 22), (15, 23), (17, 24), (16, 28)):
        c.set(x, y, R["teal"][6])
    c.outline(s[0])
    return c


def land_tiles():
    return [
        t_grass(), t_grass(True), t_dirt(), ground(16, cobbles(R["stone"], 4, 1)), t_sand(),
        t_water(False), t_water(True), t_bridge(), t_field(), t_tree(), t_pine(), t_mountain(),
        t_rocks(), t_marsh(), t_village(), t_castle(), t_cave_mouth(), t_tower(),
        t_standing_stone(), t_planks(), ground(16, cobbles(R["stone"], 8, 5, light=0.6)),
        t_carpet(), t_square(), t_stone_wall(), t_house_wall(), t_thatch(), t_tiles(),
        t_house_wall(door=True), t_gate(), t_stairs(False), t_stairs(True), t_counter(),
        t_table(), t_bed(), t_chest(), t_barrels(), t_cave_wall(), t_cave_floor(), t_locked(),
        t_altar(), t_well(), t_shrub(), t_fence(), t_lair(),
    ]
