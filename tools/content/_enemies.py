"""The 22 enemy types of enemy1..4.til, three frames each: rest, strike, hurt.

Enemies stand on the left of the battle grid and face right, towards the heroes. They
grow larger, darker and stranger along the story; type 22, the lord of the dark clouds,
fills a frame of his own. A strike lunges to the right; the hurt frame reels back, in the
figure's own colours, with the flash of the blow on its front."""
import math

from _canvas import PALETTE, Canvas, R, T, tone
from _figures import battle_person

OUT = 136


def eye(c, x, y, colour=None, size=1):
    colour = colour if colour is not None else R["gold"][7]
    c.rect(x, y, x + size - 1, y + size - 1, colour)
    c.set(x + size, y, OUT)


def shadow(c, cx, rx, y=None):
    y = c.h - 3 if y is None else y
    for yy in range(y - 1, y + 2):
        for x in range(int(cx - rx), int(cx + rx) + 1):
            dx, dy = (x + 0.5 - cx) / rx, (yy + 0.5 - y) / 1.8
            if dx * dx + dy * dy < 1 and (x + yy) % 2 == 0 and c.get(x, yy) == T:
                c.set(x, yy, 0)


def finish(c, cx=None, rx=None):
    c.outline(OUT)
    if cx is not None:
        under = Canvas(c.w, c.h)
        shadow(under, cx, rx)
        under.blit(c, 0, 0)
        return under
    return c


# ------------------------------------------------------------------ beasts on four legs
def quadruped(p, strike, w=48, h=48):
    c = Canvas(w, h)
    fur = R[p["fur"]]
    lunge = 4 if strike else 0
    foot = h - 4
    bx, by = 20 + lunge, foot - 14 - p.get("tall", 0)
    brx, bry = p.get("rx", 12), p.get("ry", 7)
    # far legs first, darker
    for lx, spread in ((bx - brx + 5, -1), (bx + brx - 4, 1)):
        fx = lx + spread * (3 if strike else 0)
        c.line(lx + 2, by + 2, fx + 2, foot, lambda x, y: tone(fur, 0.2, x, y), 3)
    tails = p.get("tails", 1)
    for t in range(tails):
        ang = math.radians(p.get("fan", 200) + (t - (tails - 1) / 2) * (16 if tails > 1 else 0) - (10 if strike else 0))
        length = p.get("tail", 10)
        tx, ty = bx - brx + 2, by - 2
        ex, ey = tx + math.cos(ang) * length, ty - abs(math.sin(ang)) * length - 4
        c.line(tx, ty, ex, ey, lambda x, y: tone(R[p.get("tail_ramp", p["fur"])], 0.55, x, y), p.get("tail_w", 2))
        if p.get("tail_tip"):
            c.ball(ex, ey, 2.2, 2.2, R[p["tail_tip"]], lift=0.2)
    c.ball(bx, by, brx, bry, fur)
    if p.get("stripes"):
        for k in range(-brx + 3, brx - 1, 4):
            c.line(bx + k, by - bry + 1, bx + k - 2, by + 2, R["ink"][1], 1)
    if p.get("mane"):
        c.ball(bx + brx - 3, by - 2, 6, 7, R[p["mane"]])
    # near legs
    for lx, spread in ((bx - brx + 3, -1), (bx + brx - 6, 1)):
        fx = lx + spread * (4 if strike else 0)
        c.line(lx, by + 2, fx, foot, lambda x, y: tone(fur, 0.5, x, y), 3)
        c.rect(fx - 1, foot, fx + 2, foot, fur[1])
    # head, snout and ears
    hx, hy = bx + brx + 2 + (2 if strike else 0), by - 5 + (3 if strike else 0)
    hr = p.get("head", 6)
    for ex in (-2, 2):
        c.poly([(hx + ex - 2, hy - hr + 2), (hx + ex, hy - hr - 4), (hx + ex + 2, hy - hr + 2)],
               lambda x, y: tone(fur, 0.5, x, y))
    c.ball(hx, hy, hr, hr * 0.9, fur, lift=0.05)
    sx = hx + hr
    c.ball(sx, hy + 2, p.get("snout", 4), 3, R[p.get("snout_ramp", p["fur"])], lift=0.1)
    c.set(round(sx + p.get("snout", 4) - 1), round(hy + 1), OUT)
    if strike:
        c.poly([(sx - 2, hy + 3), (sx + 5, hy + 3), (sx + 4, hy + 7)], R["blood"][2])
        for t in range(3):
            c.set(round(sx + t * 2), round(hy + 3), 15)
    if p.get("tusks"):
        c.line(sx + 1, hy + 4, sx + 4, hy, R["bone"][7])
    eye(c, round(hx + 1), round(hy - 2), R[p.get("eye", "gold")][7])
    if p.get("flames"):
        for k in range(9):
            fx, fy = bx - brx + 3 + k * (2 * brx) / 8, by - bry
            c.poly([(fx - 2, fy + 2), (fx + 0.5, fy - 5 - (k * 7) % 4), (fx + 3, fy + 2)], lambda x, y: tone(R["fire"], 0.5 + (fy - y) / 14, x, y))
    return finish(c, bx + 2, brx + 4)


# ------------------------------------------------------------------ the others
def rats(strike):
    c = Canvas(48, 40)
    fur = R["earth"]
    for k, (x, y) in enumerate(((12, 24), (30, 22), (20, 33))):
        x += (4 if strike and k != 2 else 0)
        c.line(x - 6, y + 1, x - 12, y - 3 + k, R["rose"][4])
        c.ball(x, y, 7, 4.5, fur, lift=-0.1)
        c.ball(x + 6, y - 1, 3.5, 3, fur)
        c.ball(x + 3, y - 5, 1.8, 1.8, R["rose"], lift=0.2)
        c.set(x + 9, y - 1, R["rose"][5])
        c.set(x + 6, y - 2, R["blood"][6])
        if strike:
            c.set(x + 9, y + 1, 15)
    return finish(c, 22, 16)


def mushroom(strike):
    c = Canvas(48, 48)
    lean = 3 if strike else 0
    c.rect(18 + lean // 2, 26, 29 + lean // 2, 43, lambda x, y: tone(R["bone"], 0.8 - (x - 18) / 24, x, y))
    c.ball(24 + lean, 22, 16, 10, R["purple"], lift=0.1)
    c.rect(8, 24, 40, 32, None)
    for x in range(8 + lean, 41 + lean):
        c.set(x, 26 + (1 if (x // 3) % 2 else 0), R["purple"][2])
    for sx, sy, r in ((18, 15, 2.5), (28, 13, 3), (35, 19, 2), (14, 21, 1.8), (25, 20, 2)):
        c.ball(sx + lean, sy, r, r, R["bone"], lift=0.3)
    eye(c, 26 + lean // 2, 31, R["blood"][6])
    eye(c, 21 + lean // 2, 31, R["blood"][6])
    c.line(21 + lean // 2, 36, 28 + lean // 2, 35 if strike else 36, OUT)
    if strike:
        for k in range(4):
            c.set(40 + k * 2, 30 - k * 3, R["olive"][6])
            c.set(41 + k * 2, 34 - k, R["olive"][5])
    c.rect(17, 43, 21, 44, R["wood"][2])
    c.rect(26, 43, 30, 44, R["wood"][2])
    return finish(c, 24, 10)


def dokkaebi(strike):
    c = Canvas(48, 48)
    skin = R["blood"]
    lunge = 3 if strike else 0
    foot = 44
    c.line(18 + lunge, 33, 15 + lunge, foot, lambda x, y: tone(skin, 0.4, x, y), 4)
    c.line(26 + lunge, 33, 29 + lunge, foot, lambda x, y: tone(skin, 0.55, x, y), 4)
    c.ball(22 + lunge, 28, 9, 8, skin, lift=0.15)
    c.rect(14 + lunge, 30, 30 + lunge, 35, lambda x, y: R["gold"][5] if (x // 2 + y // 2) % 3 else R["ink"][1])
    c.ball(24 + lunge, 16, 8, 7.5, skin, lift=0.2)
    c.poly([(22 + lunge, 10), (25 + lunge, 1), (27 + lunge, 10)], lambda x, y: tone(R["bone"], 0.8, x, y))
    for x in range(16 + lunge, 31 + lunge):
        if x % 2:
            c.set(x, 9 + abs(x - 23 - lunge) // 3, R["ink"][2])
    eye(c, 26 + lunge, 14, R["gold"][7], 2)
    c.line(24 + lunge, 20, 31 + lunge, 20, 15)
    # the club, raised or brought down
    if strike:
        c.line(30 + lunge, 24, 44, 34, R["wood"][4], 3)
        c.ball(44, 35, 4, 4, R["wood"])
        for a in range(0, 360, 60):
            c.set(round(44 + 5 * math.cos(math.radians(a))), round(35 + 5 * math.sin(math.radians(a))), R["steel"][6])
    else:
        c.line(31, 26, 37, 6, R["wood"][4], 3)
        c.ball(37, 6, 4, 4.5, R["wood"])
        for a in range(0, 360, 60):
            c.set(round(37 + 5 * math.cos(math.radians(a))), round(6 + 5.5 * math.sin(math.radians(a))), R["steel"][6])
    c.ball(31 + lunge, 25, 2.5, 2.5, skin)
    return finish(c, 22, 12)


def jangseung(strike):
    c = Canvas(48, 52)
    wd = R["wood"]
    hop = -4 if strike else 0
    x0, x1 = 17, 30
    c.rect(x0, 8 + hop, x1, 46 + hop, lambda x, y: tone(wd, 0.7 - (x - x0) / 22 + (0.08 if (y * 7 + x) % 11 == 0 else 0), x, y))
    c.ball(23.5, 8 + hop, 8, 5, R["ink"], lift=0.1)
    c.rect(16, 7 + hop, 31, 8 + hop, R["ink"][2])
    # a fierce carved face: round eyes, fangs, a big nose
    for ex in (20, 27):
        c.ball(ex + 0.5, 16 + hop, 2.5, 2.5, R["bone"], lift=0.3)
        c.set(ex + 1 if strike else ex, 16 + hop, R["blood"][5])
    c.poly([(22, 18 + hop), (25, 18 + hop), (26, 24 + hop), (21, 24 + hop)], lambda x, y: tone(wd, 0.6, x, y))
    c.rect(19, 27 + hop, 28, 30 + hop, R["ink"][1])
    for x in (20, 27):
        c.rect(x, 26 + hop, x, 29 + hop, 15)
    for y in range(34, 45, 3):
        c.line(x0 + 2, y + hop, x1 - 2, y + hop, wd[2])
    c.set(23, 38 + hop, R["red"][5])
    c.set(24, 41 + hop, R["red"][5])
    c.outline(OUT)
    if strike:
        for k in range(5):
            c.set(34 + k * 2, 20 + k, R["sky"][6])
    return finish(c, 24, 9)


def snake(strike, ramp="cloth-green", w=48, h=48, big=False):
    c = Canvas(w, h)
    sc = R[ramp]
    s = 1.5 if big else 1.0
    base_y = h - 8
    for k, (cx, rx, ry) in enumerate(((20, 14, 5), (18, 11, 4.5), (21, 8, 4))):
        c.ball(cx * s, base_y - k * 6 * s, rx * s, ry * s, sc, lift=-0.05 * k)
        for x in range(int((cx - rx + 2) * s), int((cx + rx - 2) * s), 3):
            c.set(x, int(base_y - k * 6 * s), sc[6])
    neck_x, neck_y = 24 * s, base_y - 16 * s
    hx, hy = (34 + (6 if strike else 0)) * s, (base_y - 26 * s) + (6 if strike else 0)
    c.line(neck_x, neck_y, hx - 3, hy + 2, lambda x, y: tone(sc, 0.55, x, y), int(5 * s))
    c.ball(hx, hy, 6 * s, 4 * s, sc, lift=0.1)
    eye(c, round(hx + 1 * s), round(hy - 2 * s), R["gold"][7], 2 if big else 1)
    if strike:
        c.poly([(hx + 3 * s, hy + 1), (hx + 10 * s, hy), (hx + 9 * s, hy + 5 * s)], R["blood"][2])
        c.set(round(hx + 5 * s), round(hy + 2), 15)
        c.line(hx + 10 * s, hy + 2, hx + 13 * s, hy + 3, R["red"][5])
    else:
        c.line(hx + 6 * s, hy + 1, hx + 9 * s, hy + 2, R["red"][5])
    if big:
        for k in range(4):
            x = hx - 8 - k * 5
            c.poly([(x - 2, hy - 2 + k * 3), (x, hy - 8 + k * 3), (x + 2, hy - 2 + k * 3)], R["gold"][5])
    return finish(c, 22 * s, 14 * s)


def toad(strike):
    c = Canvas(48, 48)
    ol = R["olive"]
    jump = -4 if strike else 0
    c.ball(12, 41 + jump // 2, 7, 4, ol)
    c.ball(22, 32 + jump, 17, 11, ol, lift=0.05)
    c.ball(22, 38 + jump, 12, 5, R["straw"], lift=0.2)
    for wx, wy in ((15, 26), (22, 24), (12, 32), (28, 28), (18, 30)):
        c.ball(wx, wy + jump, 1.8, 1.5, ol, lift=0.35)
    for ex in (28, 35):
        c.ball(ex, 21 + jump, 3.5, 3.5, ol, lift=0.2)
        eye(c, ex, 20 + jump, R["gold"][6], 2)
    c.line(26, 33 + jump, 38, 31 + jump, OUT)
    if strike:
        c.line(38, 31 + jump, 47, 27, R["rose"][5], 2)
        c.ball(46, 27, 2, 2, R["rose"])
    c.ball(34, 42, 4, 2.5, ol)
    return finish(c, 22, 16)


def ghost(strike, ramp="teal", hair="ink", w=48, h=48, hood=False):
    c = Canvas(w, h)
    gh = R[ramp]
    drift = 4 if strike else 0
    cx = 22 + drift
    for y in range(10, h - 6):
        t = (y - 10) / (h - 16)
        half = 7 + t * 8
        wob = math.sin(y * 0.5 + drift) * 2 * t
        for x in range(int(cx - half + wob), int(cx + half + wob) + 1):
            if y > h - 12 and (x + y // 2) % 4 == 0:
                continue
            c.set(x, y, tone(gh, 0.75 - (x - cx + half) / (2 * half) * 0.5 - t * 0.2, x, y))
    c.ball(cx, 12, 7, 7.5, gh, lift=0.25)
    if hair:
        hr = R[hair]
        for y in range(4, 30):
            for x in range(int(cx - 8), int(cx + 8)):
                dx, dy = (x + 0.5 - cx) / 8, (y + 0.5 - 12) / 8
                face = abs(x + 0.5 - cx - 2) < 4 and 9 < y < 19
                if (dx * dx + dy * dy < 1 or (y > 12 and abs(x + 0.5 - cx) > 4 and abs(x + 0.5 - cx) < 8)) and not face:
                    c.set(x, y, tone(hr, 0.4 + 0.2 * ((x * 5) % 3 == 0), x, y))
    if hood:
        c.poly([(cx - 9, 18), (cx - 1, 1), (cx + 8, 10), (cx + 9, 20)], lambda x, y: tone(R[hood], 0.4, x, y))
        c.rect(int(cx), 10, int(cx + 5), 17, R["ink"][0])
    eye(c, int(cx + 1), 12, R["sky"][7] if not hood else R["fire"][7])
    eye(c, int(cx + 4), 12, R["sky"][7] if not hood else R["fire"][7])
    arm_y = 22 if not strike else 20
    c.line(cx + 5, arm_y, cx + 14 + drift, arm_y + (-2 if strike else 6), lambda x, y: tone(gh, 0.5, x, y), 2)
    return finish(c)


def skeleton_extra(c, hx, hy, sx, sy, px, py, frame):
    # ribs, a jaw and a round shield on the far arm
    for y in range(sy + 2, py - 1, 2):
        c.line(sx - 3, y, sx + 3, y, R["bone"][6])
    c.rect(int(hx - 4), int(hy + 2), int(hx - 1), int(hy + 3), R["ink"][1])
    c.set(int(hx - 3), int(hy + 2), R["bone"][7])
    c.ball(sx + 6, sy + 8, 5, 6, R["steel"], lift=0.1)
    c.set(sx + 6, sy + 8, R["gold"][6])


def general_extra(c, hx, hy, sx, sy, px, py, frame):
    for side in (-1, 1):
        c.line(hx + side * 3, hy - 5, hx + side * 6, hy - 10, R["gold"][6])
    c.rect(sx - 6, sy, sx - 2, sy + 3, R["steel"][5])
    c.rect(sx + 2, sy, sx + 6, sy + 3, R["steel"][3])


def bandit_extra(c, hx, hy, sx, sy, px, py, frame):
    c.rect(int(hx - 5), int(hy - 4), int(hx + 5), int(hy - 3), R["red"][5])
    c.line(hx + 5, hy - 4, hx + 9, hy - 1, R["red"][4])


PEOPLE = {
    3: (dict(coat="ink", legs="earth", hair="ink", beard="ink", extra=bandit_extra), 2),
    13: (dict(coat="bone", legs="bone", hair=None, skin="bone", extra=skeleton_extra), 1),
    20: (dict(coat="steel", legs="ink", hair="ink", beard="ink", extra=general_extra), 1),
    21: (dict(coat="gloom", legs="gloom", hair="bone", robe=True, hat="pointed", beard="bone"), 3),
}


def person(t, frame):
    k, cls = PEOPLE[t]
    n = [1 + 3 * (cls - 1), 3 * cls, 0][frame]
    c = battle_person(k, n)
    out = Canvas(c.w + 8, c.h)
    out.blit(c, 4, 0, mirror=True)
    return out


def spider(strike):
    c = Canvas(48, 44)
    body = R["gloom"]
    lunge = 3 if strike else 0
    for k in range(4):
        for side in (-1, 1):
            a = math.radians(30 + k * 28)
            kx = 24 + lunge + side * (8 + k * 2)
            ky = 20 - 6
            fx = 24 + lunge + side * (16 + k * 1.5) + (4 if strike and side > 0 else 0)
            c.line(24 + lunge, 26, kx, ky + k * 2, R["ink"][3] if side < 0 else R["ink"][4], 2)
            c.line(kx, ky + k * 2, fx, 40 - (k % 2) * 2, R["ink"][3] if side < 0 else R["ink"][4], 2)
    c.ball(17 + lunge, 24, 10, 8, body, lift=0.1)
    for x, y in ((14, 22), (18, 19), (16, 26)):
        c.set(x + lunge, y, R["blood"][5])
    c.ball(30 + lunge, 27, 6, 5, body)
    for ex, ey in ((32, 25), (34, 26), (33, 23), (35, 24)):
        c.set(ex + lunge, ey, R["blood"][7])
    if strike:
        c.line(35 + lunge, 30, 38 + lunge, 33, R["bone"][7])
        c.line(33 + lunge, 31, 35 + lunge, 34, R["bone"][7])
    return finish(c, 24, 16)


def tall_shadow(strike):
    c = Canvas(48, 64)
    sh = R["ink"]
    reach = 6 if strike else 0
    c.poly([(14, 60), (18, 14), (24, 8), (30, 14), (34, 60)], lambda x, y: tone(sh, 0.55 - (x - 14) / 40, x, y))
    c.ball(24, 10, 6, 7, sh, lift=0.2)
    c.line(29, 20, 38 + reach, 36 - reach, lambda x, y: tone(sh, 0.45, x, y), 3)
    c.line(19, 20, 12, 44, lambda x, y: tone(sh, 0.35, x, y), 3)
    for k in range(3):
        c.line(38 + reach, 36 - reach, 41 + reach + k, 41 - reach + k * 2, sh[5])
    eye(c, 25, 9, R["gold"][7])
    eye(c, 28, 9, R["gold"][7])
    for y in range(58, 62):
        for x in range(12, 37):
            if (x + y) % 3 == 0:
                c.set(x, y, T)
    return finish(c)


def darkness(strike):
    c = Canvas(56, 52)
    gl = R["gloom"]
    grow = 3 if strike else 0
    for cx, cy, r in ((20, 30, 13), (32, 26, 12), (26, 18, 10), (38, 34, 9), (14, 38, 8), (28, 38, 11)):
        c.ball(cx + grow, cy, r + grow * 0.5, r * 0.85 + grow * 0.3, gl, lift=-0.1)
    for ex, ey in ((26, 22), (34, 25), (20, 31), (31, 34), (40, 30), (24, 40)):
        c.ball(ex + grow, ey, 2, 1.6, R["bone"], lift=0.4)
        c.set(ex + grow + 1, ey, R["blood"][6] if strike else R["ink"][0])
    if strike:
        for k in range(6):
            c.line(44 + grow, 28 + k * 2, 54, 22 + k * 4, gl[2])
    return finish(c)


def iron_beast(strike):
    """강철이, the iron drake that brings drought: a long plated body in an S along the
    ground, a ridge of blades down its back, forelegs with claws, a horned head raised
    towards the heroes with embers in its jaws; in a strike it rears and breathes fire."""
    c = Canvas(56, 52)
    st, ink, fire = R["steel"], R["ink"], R["fire"]
    rear = 4 if strike else 0
    # the body: plates along an S from the tail (left, low) to the neck (right, high)
    spine = [(3 + k * 1.7, 40 - 5 * math.sin(k * 0.45) - (k > 12) * (k - 12) * (1.6 + rear * 0.15))
             for k in range(20)]
    for k, (x, y) in enumerate(spine):
        rad = 1.5 + min(k, 13) * 0.33
        c.ball(x, y, rad + 0.8, rad, st, lift=0.25 - k * 0.01)
    # the blades down its back
    for k in range(3, 17, 2):
        x, y = spine[k]
        rad = 1.5 + min(k, 13) * 0.33
        c.poly([(x - 1.5, y - rad + 1), (x + 0.5, y - rad - 4 - k * 0.15), (x + 1.5, y - rad + 1)],
               lambda xx, yy: tone(ink, 0.75, xx, yy))
    # belly scutes, a lighter band under the plates
    for k in range(2, 16):
        x, y = spine[k]
        c.set(round(x), round(y + 1.5 + min(k, 13) * 0.3), R["gold"][3] if k % 2 else R["gold"][2])
    # forelegs with claws
    for lx, shade in ((34, 0.3), (40, 0.55)):
        c.line(lx, 34 - rear, lx + 2, 46, lambda xx, yy, s=shade: tone(st, s, xx, yy), 3)
        for d in (-1, 1, 3):
            c.set(lx + 2 + d, 47, R["bone"][6])
    # the head: a long snout, two swept horns, a burning eye
    hx, hy = spine[-1][0] + 4, spine[-1][1] - 2
    c.poly([(hx - 5, hy - 4), (hx + 4, hy - 5), (hx + 12, hy - 1), (hx + 12, hy + 2), (hx + 2, hy + 4), (hx - 5, hy + 3)],
           lambda xx, yy: tone(st, 0.72 - (yy - hy) * 0.05, xx, yy))
    for dx, length in ((-3, 9), (0, 7)):
        c.line(hx + dx, hy - 4, hx + dx - length, hy - 4 - length * 0.8, R["bone"][5], 2)
    eye(c, round(hx + 3), round(hy - 2), fire[7])
    jaw = 3 if strike else 1
    c.rect(round(hx + 5), round(hy + 1), round(hx + 12), round(hy + 1 + jaw), ink[1])
    c.set(round(hx + 9), round(hy + 2), fire[6])
    if strike:
        for k in range(9):
            c.ball(hx + 13 + k * 1.1, hy + 2 + (k % 3) - 1 + k * 0.4, 1.5 + k * 0.35, 1.2 + k * 0.25, fire, lift=0.3)
    return finish(c, 28, 20)


def fire_fox(strike):
    c = quadruped(dict(fur="fire", tails=3, tail=13, tail_w=3, tail_ramp="fire", tail_tip="gold", snout_ramp="gold",
                       flames=True, eye="bone"), strike)
    return c


def dark_king(frame):
    """The lord of the dark clouds: black armour, horns, a storm cloud at his feet."""
    strike = frame == 1
    c = Canvas(96, 92)
    gl, st, ink = R["gloom"], R["steel"], R["ink"]
    lunge = 6 if strike else 0
    # the cloud he rides on
    for cx, cy, r in ((22, 80, 14), (40, 83, 16), (62, 82, 15), (78, 78, 11), (50, 74, 13), (30, 72, 10)):
        c.ball(cx, cy, r, r * 0.55, R["night"], lift=-0.15)
    # cape
    c.poly([(28 + lunge // 2, 28), (60 + lunge // 2, 28), (70, 76), (18, 76)], lambda x, y: tone(R["blood"], 0.45 - (x - 18) / 120, x, y))
    # legs and body armour
    for lx, shade in ((36, 0.35), (52, 0.2)):
        c.rect(lx + lunge // 2, 52, lx + 7 + lunge // 2, 72, lambda x, y, s=shade: tone(ink, s + 0.3 - (x - lx) / 30, x, y))
    c.poly([(32 + lunge, 26), (60 + lunge, 26), (64 + lunge, 54), (28 + lunge, 54)], lambda x, y: tone(ink, 0.75 - (x - 28 - lunge) / 50, x, y))
    for y in range(30, 52, 5):
        c.line(33 + lunge, y, 60 + lunge, y, gl[4])
    c.ball(46 + lunge, 38, 4, 4, R["blood"], lift=0.4)
    for sx in (28, 62):
        c.ball(sx + lunge, 27, 8, 6, ink, lift=0.15)
        c.poly([(sx - 3 + lunge, 22), (sx + lunge, 14), (sx + 3 + lunge, 22)], lambda x, y: tone(st, 0.6, x, y))
    # head: a helm with great horns and burning eyes
    hx, hy = 47 + lunge, 16
    c.ball(hx, hy, 9, 10, ink, lift=0.2)
    for side in (-1, 1):
        pts = [(hx + side * 6, hy - 4), (hx + side * 16, hy - 12), (hx + side * 15, hy - 22), (hx + side * 19, hy - 10), (hx + side * 9, hy)]
        c.poly(pts, lambda x, y: tone(R["bone"], 0.8 - (hy - y) / 60, x, y))
    c.rect(hx - 1, hy - 2, hx + 8, hy + 1, ink[0])
    eye(c, hx + 1, hy - 1, R["fire"][7], 2)
    eye(c, hx + 5, hy - 1, R["fire"][7], 2)
    c.rect(hx - 1, hy + 4, hx + 6, hy + 5, gl[3])
    # the sword: held high at rest, swept down towards the heroes in a strike
    if strike:
        c.line(62 + lunge, 40, 95, 58, lambda x, y: tone(st, 0.85, x, y), 3)
        c.line(64 + lunge, 34, 60 + lunge, 46, R["gold"][6], 2)
        for k in range(5):
            c.set(80 + k * 3, 66 + k, R["sky"][6])
    else:
        c.line(66, 44, 82, 2, lambda x, y: tone(st, 0.85, x, y), 3)
        c.line(61, 44, 71, 48, R["gold"][6], 2)
        for y in range(4, 40, 6):
            c.set(round(82 - (y - 2) * 16 / 42) + 2, y, R["sky"][7])
    c.ball(66 + (lunge if strike else 0), 44, 4, 4, ink, lift=0.2)
    return finish(c)


def draw(t, frame):
    strike = frame == 1
    if t in PEOPLE:
        return person(t, frame)
    if t == 22:
        return dark_king(frame)
    makers = {
        1: lambda: rats(strike),
        2: lambda: mushroom(strike),
        4: lambda: quadruped(dict(fur="grey", tail=11, tail_w=3, snout=5.5, ry=5.5, tall=3, head=5.5), strike),
        5: lambda: quadruped(dict(fur="earth", rx=13, ry=8, head=6, tail=4, tusks=True, snout=3.5, snout_ramp="rose"), strike),
        6: lambda: dokkaebi(strike),
        7: lambda: quadruped(dict(fur="bone", tails=9, tail=14, fan=165, tail_ramp="gold", tail_tip="bone", snout=5, ry=6, tall=2, eye="blood"), strike),
        8: lambda: jangseung(strike),
        9: lambda: quadruped(dict(fur="fire", stripes=True, rx=15, ry=8, head=7, tail=13, snout=3.5, snout_ramp="bone"), strike, 56, 48),
        10: lambda: snake(strike),
        11: lambda: toad(strike),
        12: lambda: ghost(strike),
        14: lambda: spider(strike),
        15: lambda: tall_shadow(strike),
        16: lambda: snake(strike, "teal", 64, 60, big=True),
        17: lambda: fire_fox(strike),
        18: lambda: darkness(strike),
        19: lambda: iron_beast(strike),
    }
    return makers[t]()


def shade_down(steps=1):
    """Palette index -> the same ramp's colour a step darker (the figure in shadow)."""
    out = {}
    for ramp in R.values():
        for k, i in enumerate(ramp):
            out.setdefault(i, ramp[max(0, k - steps)])
    return out


def spark(c, x, y):
    """The flash of the blow that landed: a small white and gold star."""
    for d in range(-3, 4):
        colour = R["bone"][7] if abs(d) < 2 else R["gold"][6]
        c.set(x + d, y, colour)
        c.set(x, y + d, colour)
    for d in (-2, -1, 1, 2):
        c.set(x + d, y + d, R["gold"][5])
        c.set(x + d, y - d, R["gold"][5])


def hurt(c, t):
    """The flinch, a pose of its own in the figure's own colours: reeling back (away from
    the heroes, to the left), the top thrown back further than the feet, ducking a little,
    in shadow but for the flash of the blow on its front."""
    if t in PEOPLE:
        return person(t, 2)
    out = Canvas(c.w, c.h)
    dark = shade_down()
    rows = [y for y in range(c.h) if any(c.get(x, y) != T for x in range(c.w))]
    top, bottom = (rows[0], rows[-1]) if rows else (0, c.h - 1)
    span = max(1, bottom - top)
    for y in range(c.h):
        # ducking: the figure is squeezed towards its feet by an eighth
        sy = bottom - round((bottom - y) * 9 / 8)
        if not 0 <= sy < c.h:
            continue
        lean = 2 + round(6 * max(0, bottom - y) / span)   # the head goes back furthest
        for x in range(c.w):
            v = c.get(x + lean, sy) if x + lean < c.w else T
            if v != T:
                out.set(x, y, dark.get(v, v) if v != OUT else OUT)
    front = max((x for x in range(c.w) for y in range(c.h) if out.get(x, y) != T), default=c.w // 2)
    spark(out, min(c.w - 4, front), top + span // 3 + 3)
    return out


def enemy_frames(t):
    rest = draw(t, 0)
    return [rest, draw(t, 1), hurt(rest, t)]


def enemy_sheets():
    counts = [("enemy1.til", 7), ("enemy2.til", 6), ("enemy3.til", 8), ("enemy4.til", 1)]
    sheets, t = {}, 1
    for name, types in counts:
        frames = []
        for _ in range(types):
            frames += [f.frame() for f in enemy_frames(t)]
            t += 1
        sheets[name] = frames
    return sheets
