"""Full-screen art: the frame over the field and battle views (back.pcx), the two battle
grounds (fback.til) and the 640x480 pictures (logo, title, opening, game over, ending).

The story pages are written from y 40 down in light green with a black shadow, so the
pictures keep their upper part dark and calm; the title menu sits at x 280, y 350."""
import math
import os

from _canvas import Canvas, R, T, Rand, hash2, tone

HERE = os.path.dirname(os.path.abspath(__file__))
SW, SH = 640, 480
# the open window of the views and the message window, in screen pixels
VIEW = (20, 10, 619, 331)
MESSAGE = (30, 342, 607, 434)


def glyphs():
    out, name, rows = {}, None, []
    path = os.path.join(HERE, "..", "..", "content", "art", "lettering.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") and not set(line) <= {"#", "."}:
                continue
            if line.startswith("glyph "):
                if name:
                    out[name] = rows
                name, rows = line.split()[1], []
            elif line:
                rows.append(line)
    if name:
        out[name] = rows
    return out


GLYPHS = glyphs()


def letters(c, text, x, y, scale, ramp, gap=1, outline=0):
    """Lettering cut from the glyph grids: every ink cell a scale x scale block, lit on
    the upper edges of each stroke and shaded on its lower ones."""
    cx = x
    for ch in text:
        if ch == " ":
            cx += 4 * scale
            continue
        g = GLYPHS[ch]

        def ink(gx, gy):
            return 0 <= gy < len(g) and 0 <= gx < len(g[gy]) and g[gy][gx] == "#"
        for gy, row in enumerate(g):
            for gx, cell in enumerate(row):
                if cell != "#":
                    continue
                for py in range(scale):
                    for px in range(scale):
                        v = 0.7 - (py / scale) * 0.1
                        if not ink(gx, gy - 1) and py < max(1, scale // 3):
                            v += 0.25
                        if not ink(gx - 1, gy) and px == 0:
                            v += 0.12
                        if not ink(gx, gy + 1) and py >= scale - max(1, scale // 3):
                            v -= 0.3
                        if not ink(gx + 1, gy) and px == scale - 1:
                            v -= 0.15
                        c.set(cx + gx * scale + px, y + gy * scale + py, tone(ramp, v, px, py))
        cx += (len(g[0]) + gap) * scale
    return cx


def text_width(text, scale, gap=1):
    return sum(4 * scale if ch == " " else (len(GLYPHS[ch][0]) + gap) * scale for ch in text) - gap * scale


def outline_colour(c, colour, keep):
    """Rings every pixel of the colours in keep with the given colour."""
    src = bytes(c.px)
    w = c.w
    for y in range(1, c.h - 1):
        for x in range(1, w - 1):
            if src[y * w + x] in keep:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1)):
                if src[(y + dy) * w + x + dx] in keep:
                    c.px[y * w + x] = colour
                    break


def title(c, cx, y, scale=5, ramp="gold"):
    word = "가람누리"
    wdt = text_width(word, scale)
    letters(c, word, cx - wdt // 2, y, scale, R[ramp])
    keep = set(R[ramp])
    outline_colour(c, R["ink"][0], keep)
    sub = "RAVMEL"
    sw = text_width(sub, 2, gap=2)
    letters(c, sub, cx - sw // 2, y + 12 * scale + 10, 2, R["bone"], gap=2)


# ------------------------------------------------------------------ painting helpers
def sky(c, ramp, y0, y1, v0, v1, x0=0, x1=SW - 1):
    """A dithered gradient; a row repeats every four pixels, so it is filled by pattern."""
    x1 = min(x1, c.w - 1)
    for y in range(max(0, y0), min(c.h - 1, y1) + 1):
        v = v0 + (v1 - v0) * (y - y0) / max(1, y1 - y0)
        pattern = bytes(tone(ramp, v, x, y) for x in range(4))
        row = (pattern * (c.w // 4 + 2))[x0 % 4:x0 % 4 + x1 - x0 + 1]
        c.px[y * c.w + x0:y * c.w + x1 + 1] = row


def stars(c, seed, count, y1):
    r = Rand(seed)
    for _ in range(count):
        x, y = r.below(SW), r.below(y1)
        c.set(x, y, R["sky"][7] if r.below(4) else 15)


def disc(c, cx, cy, rad, ramp, glow=None, lift=0.3):
    if glow:
        for y in range(int(cy - rad * 2.2), int(cy + rad * 2.2)):
            for x in range(int(cx - rad * 2.2), int(cx + rad * 2.2)):
                d = math.hypot(x - cx, y - cy) / (rad * 2.2)
                if d < 1 and 0 <= x < SW and 0 <= y < SH:
                    old = c.get(x, y)
                    if old in glow[0]:
                        k = glow[0].index(old)
                        bump = int((1 - d) * 3.2 + (BAY(x, y) / 16))
                        c.set(x, y, glow[0][min(len(glow[0]) - 1, k + bump)])
    c.ball(cx, cy, rad, rad, ramp, lift=lift)


def BAY(x, y):
    from _canvas import BAYER
    return BAYER[y & 3][x & 3]


def ridge(c, base, amp, waves, seed, paint, x0=0, x1=SW - 1, bottom=SH - 1):
    """Fills below a hill line: base + sum of waves (period, weight) + a little noise."""
    tops = []
    for x in range(x0, x1 + 1):
        h = sum(w * math.sin(2 * math.pi * x / p + seed * (k + 1)) for k, (p, w) in enumerate(waves))
        h += (hash2(x // 3, seed, 3) % 100) / 100 * 0.08
        top = int(base - amp * h)
        tops.append(top)
        for y in range(max(0, top), bottom + 1):
            c.set(x, y, paint(x, y, y - top))
    return tops


def pines(c, seed, count, base, height, colour, x0=0, x1=SW):
    r = Rand(seed)
    for _ in range(count):
        x = x0 + r.below(x1 - x0)
        h = height * (0.6 + r.unit() * 0.6)
        y = base + r.below(12)
        c.poly([(x - h * 0.28, y), (x, y - h), (x + h * 0.28, y)], colour)


def cloud(c, cx, cy, w, ramp, lift=0.0, seed=1):
    r = Rand(seed)
    for k in range(7):
        ox = (k - 3) * w / 7 + r.below(9) - 4
        oy = -abs(k - 3) * w / 40 + r.below(5) - 2
        rad = w / 6 * (1.2 - abs(k - 3) / 6)
        c.ball(cx + ox, cy + oy, rad * 1.3, rad * 0.7, ramp, lift=lift)


def castle(c, cx, base, s, colour, windows=None):
    """A walled town with a gate tower and roofs, in silhouette."""
    c.rect(cx - 60 * s, base - 22 * s, cx + 60 * s, base, colour)
    for k in range(-60, 61, 8):
        c.rect(int(cx + k * s), int(base - 26 * s), int(cx + (k + 4) * s), int(base - 22 * s), colour)
    c.rect(cx - 14 * s, base - 50 * s, cx + 14 * s, base, colour)
    c.poly([(cx - 24 * s, base - 48 * s), (cx, base - 64 * s), (cx + 24 * s, base - 48 * s)], colour)
    c.poly([(cx - 20 * s, base - 34 * s), (cx, base - 44 * s), (cx + 20 * s, base - 34 * s)], colour)
    for side in (-1, 1):
        tx = cx + side * 52 * s
        c.rect(tx - 7 * s, base - 38 * s, tx + 7 * s, base, colour)
        c.poly([(tx - 11 * s, base - 36 * s), (tx, base - 46 * s), (tx + 11 * s, base - 36 * s)], colour)
    if windows is not None:
        for wx, wy in ((-6, -28), (6, -28), (-52, -24), (52, -24), (-30, -12), (24, -12), (0, -40)):
            c.rect(int(cx + wx * s), int(base + wy * s), int(cx + wx * s + 2 * s), int(base + wy * s + 3 * s), windows)


def figure_silhouette(c, x, base, h, colour, staff=False, bow=False, hat=False):
    c.ball(x, base - h * 0.86, h * 0.09, h * 0.1, [colour])
    c.poly([(x - h * 0.14, base - h * 0.05), (x - h * 0.1, base - h * 0.75), (x + h * 0.1, base - h * 0.75), (x + h * 0.14, base - h * 0.05)], colour)
    c.rect(int(x - h * 0.1), int(base - h * 0.06), int(x - h * 0.03), base, colour)
    c.rect(int(x + h * 0.03), int(base - h * 0.06), int(x + h * 0.1), base, colour)
    if staff:
        c.line(x + h * 0.2, base - h * 1.05, x + h * 0.2, base, colour, 2)
    if bow:
        for t in range(-10, 11):
            c.set(int(x - h * 0.05 + h * 0.12 * (1 - (t / 10) ** 2)), int(base - h * 0.5 + t * h * 0.025), colour)
    if hat:
        c.poly([(x - h * 0.2, base - h * 0.9), (x, base - h * 1.2), (x + h * 0.2, base - h * 0.9)], colour)


# ------------------------------------------------------------------ the frame
def overlay():
    c = Canvas(SW, SH, 0)
    wd, gold = R["wood"], R["gold"]
    vx0, vy0, vx1, vy1 = VIEW
    mx0, my0, mx1, my1 = MESSAGE
    cell = Canvas(24, 24)
    for y in range(24):
        for x in range(24):
            # a lattice of dark wood, as on an old paper window
            gx, gy = x % 24, y % 24
            bar = gx < 3 or gy < 3
            inner = (gx in (11, 12) and 6 <= gy <= 18) or (gy in (11, 12) and 6 <= gx <= 18)
            if bar:
                v = 0.42 + (0.18 if gx == 0 or gy == 0 else 0) - (0.12 if gx == 2 or gy == 2 else 0)
            elif inner:
                v = 0.3
            else:
                v = 0.12 + 0.04 * ((x + y) % 2)
            cell.set(x, y, tone(wd, v, x, y))
    for y in range(SH):
        c.px[y * SW:(y + 1) * SW] = (bytes(cell.px[(y % 24) * 24:(y % 24 + 1) * 24]) * (SW // 24 + 1))[:SW]
    trim(c, vx0, vy0, vx1, vy1, 9)
    trim(c, mx0, my0, mx1, my1, 4)
    for y in range(vy0, vy1 + 1):
        for x in range(vx0, vx1 + 1):
            if corner_ok(x, y, vx0, vy0, vx1, vy1, 9):
                c.set(x, y, T)
    for y in range(my0, my1 + 1):
        for x in range(mx0, mx1 + 1):
            c.set(x, y, 0)
    # rivets at the corners of both windows
    for (x, y) in ((vx0 - 4, vy0 - 4), (vx1 + 4, vy0 - 4), (vx0 - 4, vy1 + 4), (vx1 + 4, vy1 + 4),
                   (mx0 - 6, my0 - 2), (mx1 + 6, my0 - 2), (mx0 - 6, my1 + 2), (mx1 + 6, my1 + 2)):
        c.ball(x, y, 3.5, 3.5, gold, lift=0.2)
    letters(c, "RAVMEL", SW // 2 - text_width("RAVMEL", 2, 2) // 2, 455, 2, gold, gap=2)
    return c


def corner_ok(x, y, x0, y0, x1, y1, rad):
    for cx, cy in ((x0 + rad, y0 + rad), (x1 - rad, y0 + rad), (x0 + rad, y1 - rad), (x1 - rad, y1 - rad)):
        if (x < x0 + rad or x > x1 - rad) and (y < y0 + rad or y > y1 - rad):
            if abs(x - cx) <= rad and abs(y - cy) <= rad:
                return math.hypot(x - cx, y - cy) <= rad + 0.3
    return True


def trim(c, x0, y0, x1, y1, rad):
    """A gold moulding around a window: light on its upper left, dark on its lower right."""
    gold = R["gold"]
    for y in range(y0 - 4, y1 + 5):
        for x in range(x0 - 4, x1 + 5):
            inside = x0 <= x <= x1 and y0 <= y <= y1 and corner_ok(x, y, x0, y0, x1, y1, rad)
            if inside:
                continue
            near = x0 - 4 <= x <= x1 + 4 and y0 - 4 <= y <= y1 + 4 and corner_ok(x, y, x0 - 4, y0 - 4, x1 + 4, y1 + 4, rad + 4)
            if not near:
                continue
            d = min(x - (x0 - 4), (x1 + 4) - x, y - (y0 - 4), (y1 + 4) - y)
            v = [0.35, 0.85, 0.65, 0.45, 0.2][min(4, d)]
            if x > x1 or y > y1:
                v -= 0.12
            c.set(x, y, tone(gold, v, x, y))


# ------------------------------------------------------------------ battle grounds
BATTLE_W, BATTLE_H = 436, 160


def periodic(x, waves, seed):
    return sum(w * math.sin(2 * math.pi * x / p + seed * (k + 1.3)) for k, (p, w) in enumerate(waves))


def battle_field():
    c = Canvas(BATTLE_W, BATTLE_H)
    horizon = 78
    sky(c, R["sky"], 0, horizon, 0.15, 0.85)
    for x in range(BATTLE_W):
        # hills with a period of 160 pixels: the two halves of the ground join seamlessly
        far = int(horizon - 14 - 8 * periodic(x, [(160, 0.6), (80, 0.3), (32, 0.1)], 1))
        near = int(horizon - 4 - 5 * periodic(x, [(160, 0.5), (53.333, 0.35), (40, 0.15)], 2))
        for y in range(far, horizon + 1):
            c.set(x, y, tone(R["slate"], 0.45 + (y - far) * 0.01, x, y))
        for y in range(near, horizon + 1):
            c.set(x, y, tone(R["foliage"], 0.35, x, y))
    for y in range(horizon, BATTLE_H):
        depth = (y - horizon) / (BATTLE_H - horizon)
        for x in range(BATTLE_W):
            v = 0.3 + depth * 0.35 + 0.06 * math.sin(x * 2 * math.pi / 16 + y * 0.7)
            n = hash2(x % 160, y, 7) % 100
            if n < 4 + depth * 6:
                v += 0.2
            if y > BATTLE_H - 9 and (x % 160 + y) % (BATTLE_H - y) == 0:
                c.set(x, y, T)
                continue
            c.set(x, y, tone(R["grass"], v, x, y))
    return c


def battle_hall():
    c = Canvas(BATTLE_W, BATTLE_H)
    s = R["stone"]
    floor_top = 70
    for y in range(0, floor_top):
        for x in range(BATTLE_W):
            row = y // 8
            bx = (x + (8 if row % 2 else 0)) % 16
            joint = y % 8 == 0 or bx == 0
            v = 0.32 - (floor_top - y) / floor_top * 0.2 + (0.04 if hash2((x + (8 if row % 2 else 0)) // 16 % 10, row, 2) % 2 else 0)
            c.set(x, y, s[1] if joint else tone(s, v, x, y))
    for tx in range(80, BATTLE_W, 160):
        # a torch on the wall, every 160 pixels
        c.rect(tx - 1, 34, tx + 1, 46, R["wood"][2])
        c.ball(tx, 30, 3, 5, R["fire"], lift=0.3)
        for y in range(14, 60):
            for x in range(tx - 24, tx + 25):
                d = math.hypot(x - tx, (y - 30) * 1.3) / 24
                if d < 1 and c.get(x, y) in s[:6]:
                    k = s.index(c.get(x, y))
                    c.set(x, y, s[min(7, k + int((1 - d) * 2.5 + BAY(x, y) / 16))])
    for y in range(floor_top, BATTLE_H):
        depth = (y - floor_top) / (BATTLE_H - floor_top)
        size = 10 + depth * 18
        for x in range(BATTLE_W):
            # flagstones in perspective, their joints meeting at the middle of each half
            u = (x % 160 - 80) / (0.4 + depth * 0.6)
            joint = abs((u % 28) - 14) > 13 or ((y - floor_top) ** 0.8) % (size * 0.5) < 1
            v = 0.25 + depth * 0.35
            if y > BATTLE_H - 9 and (x % 160 + y) % (BATTLE_H - y) == 0:
                continue
            c.set(x, y, s[1] if joint else tone(s, v, x, y))
    return c


# ------------------------------------------------------------------ pictures
def pic_logo():
    c = Canvas(SW, SH, 0)
    sky(c, R["night"], 0, SH - 1, 0.0, 0.35)
    stars(c, 3, 120, 300)
    disc(c, 320, 170, 58, R["gold"], glow=(R["night"],), lift=0.35)
    # the rays of a sun rising through a ring of mountains
    ridge(c, 230, 30, [(300, 0.6), (120, 0.3), (50, 0.1)], 4, lambda x, y, d: tone(R["ink"], 0.45 - d * 0.004, x, y), bottom=300)
    title(c, 320, 310, 5)
    return c


def pic_title():
    c = Canvas(SW, SH, 0)
    sky(c, R["dusk"], 0, 250, 0.05, 0.9)
    stars(c, 5, 60, 90)
    disc(c, 470, 214, 26, R["fire"], glow=(R["dusk"],), lift=0.5)
    cloud(c, 150, 110, 160, R["dusk"], lift=-0.2, seed=2)
    cloud(c, 520, 80, 120, R["dusk"], lift=-0.25, seed=3)
    ridge(c, 230, 40, [(260, 0.6), (90, 0.3), (37, 0.1)], 1, lambda x, y, d: tone(R["purple"], 0.45 - d * 0.006, x, y))
    ridge(c, 262, 26, [(200, 0.6), (70, 0.3), (23, 0.1)], 2, lambda x, y, d: tone(R["gloom"], 0.45 - d * 0.004, x, y))
    # a river shining in the evening light down the middle
    for y in range(262, SH):
        t = (y - 262) / (SH - 262)
        mid = 320 + 60 * math.sin(t * 3) - 40 * t
        half = 6 + t * 70
        for x in range(int(mid - half), int(mid + half)):
            c.set(x, y, tone(R["dusk"], 0.75 - t * 0.4 + 0.15 * math.sin(x * 0.4 + y * 1.3), x, y))
    castle(c, 150, 262, 0.9, R["ink"][1], windows=R["gold"][6])
    ridge(c, 330, 20, [(180, 0.5), (60, 0.3), (19, 0.2)], 3, lambda x, y, d: tone(R["ink"], 0.14 - d * 0.001, x, y), x0=0, x1=240)
    ridge(c, 340, 22, [(150, 0.5), (60, 0.3), (21, 0.2)], 4, lambda x, y, d: tone(R["ink"], 0.14 - d * 0.001, x, y), x0=420, x1=639)
    pines(c, 8, 20, 300, 70, R["ink"][0], 0, 230)
    pines(c, 9, 20, 310, 80, R["ink"][0], 440, 640)
    # the title, high on the evening sky
    title(c, 320, 40, 6)
    return c


def pic_opening():
    c = Canvas(SW, SH, 0)
    sky(c, R["night"], 0, 400, 0.0, 0.3)
    # black clouds with a red glow beneath them, over a far-off dark castle
    for k, (cx, cy, w) in enumerate(((120, 60, 260), (360, 40, 300), (560, 90, 240), (250, 130, 280), (480, 170, 260))):
        cloud(c, cx, cy, w, R["gloom"][:5], lift=-0.2, seed=10 + k)
    for y in range(360, 400):
        for x in range(340, 600):
            d = math.hypot((x - 470) / 3, (y - 400) * 1.2) / 45
            if d < 1 and (hash2(x, y, 3) % 16) < (1 - d) * 22:
                c.set(x, y, R["blood"][1 + int((1 - d) * 3.5)])
    ridge(c, 400, 70, [(320, 0.5), (90, 0.35), (31, 0.15)], 5, lambda x, y, d: tone(R["ink"], 0.3 - d * 0.003, x, y))
    # the dark castle on its crag
    base = 356
    c.poly([(430, 400), (446, base), (500, base), (520, 400)], R["ink"][0])
    for tx, top in ((452, 300), (470, 280), (492, 310)):
        c.rect(tx - 6, top, tx + 6, base, R["ink"][0])
        c.poly([(tx - 9, top + 2), (tx, top - 18), (tx + 9, top + 2)], R["ink"][0])
        c.set(tx, top + 12, R["fire"][6])
    # lightning
    x, y = 70, 120
    r = Rand(4)
    while y < 330:
        nx, ny = x + r.below(19) - 9, y + 8 + r.below(10)
        c.line(x, y, nx, ny, R["sky"][7])
        x, y = nx, ny
    return c


def pic_dead():
    c = Canvas(SW, SH, 0)
    sky(c, R["blood"], 0, 390, 0.0, 0.5)
    for k, (cx, cy, w) in enumerate(((160, 260, 300), (470, 240, 320), (320, 290, 260))):
        cloud(c, cx, cy, w, R["blood"], lift=-0.4, seed=20 + k)
    ridge(c, 360, 16, [(400, 0.6), (100, 0.3), (30, 0.1)], 6, lambda x, y, d: tone(R["ink"], 0.3 - d * 0.004, x, y))
    # a sword left standing in the ground, a broken banner beside it
    c.line(320, 300, 320, 378, R["steel"][3], 4)
    c.line(318, 300, 318, 370, R["steel"][5])
    c.rect(306, 304, 334, 308, R["gold"][3])
    c.rect(317, 290, 323, 303, R["wood"][2])
    c.line(250, 380, 268, 296, R["wood"][1], 3)
    c.poly([(266, 300), (298, 308), (286, 318), (300, 330), (262, 322)], R["blood"][2])
    for x in range(0, SW, 7):
        h = 4 + hash2(x, 1, 9) % 10
        c.line(x, 372 - h + (hash2(x, 2, 9) % 6), x + 2, 380, R["ink"][2])
    return c


def dawn_ramp():
    """Deep night blue at the top through violet and rose to the gold of the horizon: one
    run of colours, so the sky has no band where one ramp would stop and the next begin."""
    return ([R["night"][1], R["night"][2], R["night"][3], R["purple"][1], R["purple"][2], R["purple"][3]]
            + [R["dusk"][k] for k in range(1, 8)])


def dawn_sky(c, horizon, seed=1):
    # darkest at the top, where the story text is written, brightening all the way down
    sky(c, dawn_ramp(), 0, horizon, 0.0, 0.97)
    stars(c, seed, 40, 70)
    # long thin clouds lit from below by the coming sun
    r = Rand(seed + 7)
    for _ in range(6):
        cx, cy, half = r.below(SW), 90 + r.below(110), 60 + r.below(90)
        for x in range(cx - half, cx + half):
            y = cy + round(2 * math.sin(x * 0.05 + cy))
            if 0 <= x < SW and (x * 7 + y) % 11:
                c.set(x, y, R["dusk"][2] if y < 140 else R["dusk"][4])
                if (x + cy) % 3 == 0:
                    c.set(x, y + 1, R["dusk"][5] if y > 120 else R["purple"][4])


def sunrise_sky(c, horizon, sun_x, sun_y):
    dawn_sky(c, horizon)
    disc(c, sun_x, sun_y, 34, R["gold"], glow=(R["dusk"],), lift=0.6)


def pic_end1():
    c = Canvas(SW, SH, 0)
    sunrise_sky(c, 330, 320, 300)
    # the last of the dark clouds torn apart by the light
    for k, (cx, cy, w) in enumerate(((90, 150, 220), (560, 140, 240), (200, 240, 150), (470, 250, 160))):
        cloud(c, cx, cy, w, R["gloom"], lift=-0.2, seed=30 + k)
    for k in range(9):
        # rays of the new sun, kept below the story text
        a = math.radians(-160 + k * 17.5)
        for t in range(40, 260):
            x, y = round(320 + math.cos(a) * t), round(300 + math.sin(a) * t)
            if y > 200 and t % 9 < 6:
                c.set(x, y, R["gold"][6])
    # the black sea with the sinking castle
    for y in range(330, SH):
        for x in range(SW):
            v = 0.2 + (y - 330) / 300 + (0.3 if abs(x - 320) < (y - 320) * 0.6 and (x * 3 + y * 7) % 5 == 0 else 0)
            c.set(x, y, tone(R["night"], v, x, y))
    for tx, top in ((150, 296), (170, 310), (132, 318)):
        c.rect(tx - 6, top, tx + 6, 334, R["ink"][1])
        c.poly([(tx - 8, top + 2), (tx + 2, top - 14), (tx + 8, top + 2)], R["ink"][1])
    return c


def pic_end2():
    c = Canvas(SW, SH, 0)
    sunrise_sky(c, 300, 500, 250)
    ridge(c, 300, 20, [(260, 0.6), (90, 0.3), (31, 0.1)], 7, lambda x, y, d: tone(R["slate"], 0.4 - d * 0.004, x, y))
    # green potato fields in rows, and the lake with a leaping fish
    for y in range(300, SH):
        t = (y - 300) / (SH - 300)
        for x in range(SW):
            if x > 360 - t * 120 and y < 400:
                v = 0.5 + 0.2 * math.sin(x * 0.3 + y * 0.9)
                c.set(x, y, tone(R["water"], v - t * 0.2, x, y))
            else:
                row = math.sin((x - 320) * 0.06 * (1 - t * 0.6) + y * 0.35 / (0.3 + t))
                c.set(x, y, tone(R["grass"], 0.45 + row * 0.15 + t * 0.15, x, y))
    c.poly([(500, 360), (514, 350), (528, 356), (520, 362)], R["steel"][6])
    for k in range(6):
        c.set(494 - k * 3, 366 + k, R["sky"][7])
    return c


def pic_end3():
    """The spirit peak under its white cloud again, the shaman's valley below it, and the
    old boatman rowing his empty boat home over a bright sea."""
    c = Canvas(SW, SH, 0)
    sunrise_sky(c, 330, 470, 318)
    rk, sn = R["rock"], R["bone"]
    # the peak: a broad mountain with a snowy crown, lit from the sun on the right
    c.poly([(140, 336), (250, 190), (282, 168), (300, 176), (330, 204), (470, 336)],
           lambda x, y: tone(sn if y < 200 + abs(x - 282) * 0.25 else rk,
                             (0.85 if x > 282 - (y - 168) * 0.3 else 0.55) - (y - 168) / 700, x, y))
    # its white cloud, wrapped round the shoulder
    for k, (cx, cy, w) in enumerate(((230, 232, 150), (340, 240, 170), (286, 252, 120))):
        cloud(c, cx, cy, w, R["bone"], lift=0.35, seed=60 + k)
    ridge(c, 330, 16, [(210, 0.6), (70, 0.3), (23, 0.1)], 5, lambda x, y, d: tone(R["foliage"], 0.35 - d * 0.004, x, y))
    # the valley's roofs and the smoke of the shamans' fires
    for hx in (96, 124, 150):
        c.rect(hx - 8, 326, hx + 8, 334, R["ink"][2])
        c.poly([(hx - 11, 327), (hx, 318), (hx + 11, 327)], R["straw"][2])
    for k, hx in enumerate((110, 140)):
        for t in range(40):
            c.set(hx + round(4 * math.sin(t * 0.3 + k)), 316 - t, R["bone"][4] if t % 3 else R["bone"][3])
    # the sea, the sun's path on it, and the boat
    for y in range(340, SH):
        for x in range(SW):
            v = 0.25 + (y - 340) / 400 + (0.35 if abs(x - 470) < (y - 330) * 0.5 and (x * 3 + y * 7) % 5 == 0 else 0)
            c.set(x, y, tone(R["water"], v, x, y))
    c.rect(0, 334, SW - 1, 339, R["sand"][3])
    bx, by = 360, 400
    c.poly([(bx - 34, by), (bx + 30, by), (bx + 40, by - 8), (bx - 42, by - 8)], R["wood"][2])
    c.rect(bx - 34, by - 9, bx + 34, by - 8, R["wood"][4])
    figure_silhouette(c, bx - 6, by - 9, 30, R["ink"][0], hat=True)
    c.line(bx - 2, by - 24, bx + 26, by + 10, R["wood"][1], 2)
    for k in range(5):
        c.set(bx + 44 + k * 4, by - 2 + (k % 2), R["sky"][7])
    return c


def pic_end4():
    c = Canvas(SW, SH, 0)
    dawn_sky(c, 320, seed=4)
    # the evening sun, sinking behind the hills: drawn as one flat disc, so no shaded rim
    # of it rises above their line
    disc(c, 520, 318, 30, [R["gold"][6]], glow=(dawn_ramp(),), lift=0.0)
    ridge(c, 322, 14, [(300, 0.6), (100, 0.3), (33, 0.1)], 9, lambda x, y, d: tone(R["purple"], 0.35 - d * 0.004, x, y))
    castle(c, 300, 330, 1.5, R["ink"][1], windows=R["gold"][7])
    for y in range(330, SH):
        for x in range(SW):
            c.set(x, y, tone(R["ink"], 0.3 + (y - 330) / 500, x, y))
    for y in range(330, SH):
        t = (y - 330) / (SH - 330)
        for x in range(int(300 - 12 - t * 90), int(300 + 12 + t * 90)):
            c.set(x, y, tone(R["earth"], 0.3 + t * 0.25, x, y))
    figure_silhouette(c, 300, 440, 54, R["ink"][0], staff=False)
    c.line(312, 398, 318, 434, R["ink"][0], 2)
    return c


PICTURES = {"logo": pic_logo, "open2": pic_title, "open1": pic_opening, "dead": pic_dead,
            "end1": pic_end1, "end2": pic_end2, "end3": pic_end3, "end4": pic_end4}
