"""Field figures (hero.til, man1..3.til) and the heroes' battle figures (war1..4.til).

A field figure is 16x32; its feet end on row 26, so that, drawn 2 pixels above the bottom
corner of its cell, it stands on the middle of the diamond. Frames: two steps walking
south (turned down-left, towards the viewer) and two walking north (up-right, the back
seen); the game mirrors them for east and west. Every kind is a few parameters of one
body: clothes, hair, hat, beard and what it carries."""
import math

from _canvas import Canvas, R
from _canvas import tone as dithered


def tone(ramp, v, x=None, y=None):
    """Small figures read best in flat bands of colour, without dithering."""
    return dithered(ramp, v, None)

OUTLINE = 136
SKIN = R["skin"]


KINDS = {
    # name: body colours and extras (see body())
    "hero": dict(coat="cloth-blue", legs="earth", hair="ink", hat=None, sword=True, hair_knot=True),
    "monk": dict(coat="stone", legs="stone", hair=None, robe=True, beads=True),
    "sorcerer": dict(coat="gloom", legs="gloom", hair="grey", robe=True, hat="pointed", beard="bone", staff="wood"),
    "huntress": dict(coat="cloth-green", legs="earth", hair="wood", long_hair=True, bow=True),
    "elder": dict(coat="bone", legs="bone", hair="bone", robe=True, beard="bone", cane=True, stoop=True),
    "old woman": dict(coat="purple", legs="bone", hair="bone", skirt="purple", stoop=True, bun=True),
    "farmer": dict(coat="straw", legs="earth", hair="ink", hat="straw"),
    "woman": dict(coat="bone", legs="red", hair="ink", skirt="red", bun=True, jacket="rose"),
    "boy": dict(coat="cloth-blue", legs="earth", hair="ink", small=True),
    "girl": dict(coat="rose", legs="red", hair="ink", small=True, skirt="red", braids=True),
    "merchant": dict(coat="teal", legs="earth", hair="ink", apron="bone", hat="cap"),
    "innkeeper": dict(coat="wood", legs="earth", hair="ink", apron="bone", round=True),
    "soldier": dict(coat="red", legs="night", hair="ink", hat="soldier", spear=True),
    "scholar": dict(coat="bone", legs="bone", hair="ink", robe=True, hat="gat", beard="night"),
    "smith": dict(coat="skin", legs="earth", hair="ink", apron="wood", hammer=True, bare=True),
    "boatman": dict(coat="teal", legs="cloth-blue", hair="ink", hat="straw", oar=True),
    "shaman": dict(coat="rose", legs="cloth-blue", hair="ink", robe=True, hat="shaman", fan=True, sash="gold"),
    "noble": dict(coat="purple", legs="purple", hair="ink", robe=True, hat="gat", sash="gold"),
    "sage": dict(coat="cloth-green", legs="bone", hair="bone", robe=True, beard="bone", staff="wood", long_beard=True),
    "spirit": dict(coat="sky", legs="sky", hair="sky", robe=True, ghost=True),
    "dark lord": dict(coat="gloom", legs="gloom", hair="ink", armour=True, horns=True, cape="blood"),
}
ORDER = ["hero", "monk", "sorcerer", "huntress", "elder", "old woman", "farmer", "woman", "boy",
         "girl", "merchant", "innkeeper", "soldier", "signpost", "scholar", "smith", "boatman",
         "shaman", "noble", "sage", "spirit", "dark lord"]


def shaded_rect(c, x0, y0, x1, y1, ramp, light=0.55, lean=0.0):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            v = light + 0.25 * (1 - (x - x0) / max(1, x1 - x0)) - 0.18 + lean * (y - y0)
            c.set(x, y, tone(ramp, v, x, y))


def signpost():
    """A wayside signpost that stands where a road forks: a post and two arrow boards, one
    for each way, carved with lettering. It stands still and reads the same from every
    side, so all four frames are one picture."""
    c = Canvas(16, 32)
    wd = R["wood"]
    c.ellipse(8, 25.5, 5, 1.5, lambda x, y: R["earth"][2])
    c.rect(7, 6, 8, 26, lambda x, y: tone(wd, 0.55 if x == 7 else 0.3, x, y))
    c.poly([(0.5, 9.5), (3, 6.5), (12, 6.5), (12, 12.5), (3, 12.5)],
           lambda x, y: tone(wd, 0.75 if y < 9 else 0.6, x, y))
    c.poly([(15.5, 17.5), (13, 14.5), (4, 14.5), (4, 20.5), (13, 20.5)],
           lambda x, y: tone(wd, 0.68 if y < 17 else 0.52, x, y))
    c.outline(wd[0])
    for x in (4, 6, 7, 9, 10):
        c.set(x, 9, wd[1])
    for x in (6, 7, 9, 11, 12):
        c.set(x, 17, wd[1])
    c.set(7, 5, wd[5])
    c.set(8, 5, wd[5])
    return c


def body(kind, frame):
    """One frame (0, 1 south steps; 2, 3 north steps) of a kind of figure."""
    if kind == "signpost":
        return signpost()
    k = KINDS[kind]
    north, step = frame >= 2, frame % 2
    c = Canvas(16, 32)
    coat, legs = R[k["coat"]], R[k["legs"]]
    small = 2 if k.get("small") else 0
    stoop = 1 if k.get("stoop") else 0
    top = 4 + small + stoop          # top of the head
    head_cy = top + 4.5
    torso_top = top + 9
    foot = 26
    wide = 1 if k.get("round") else 0
    # legs: one foot forward, one back, changing with the step
    if not k.get("ghost"):
        for side, (x0, x1) in enumerate(((5, 7), (8, 10))):
            forward = (side == 0) == (step == 0)
            bottom = foot if forward else foot - 1
            shaded_rect(c, x0, torso_top + 7, x1, bottom - 1, legs, 0.45 if side == 0 else 0.3)
            shoe = R["wood"] if not k.get("armour") else R["steel"]
            for x in range(x0, x1 + 1):
                c.set(x, bottom, shoe[2])
            c.set(x0 - (1 if forward and side == 0 else 0) if not north else x0, bottom, shoe[2])
    # the torso, a robe reaching the feet, or a skirt
    hem = foot - 1 if k.get("robe") or k.get("skirt") else torso_top + 8
    if k.get("ghost"):
        hem = foot - 3
    for y in range(torso_top, hem + 1):
        flare = 0 if y < torso_top + 6 else (y - torso_top - 5) // 3
        x0, x1 = 4 - wide - flare, 11 + wide + flare
        ramp = R[k["skirt"]] if k.get("skirt") and y > torso_top + 6 else coat
        for x in range(x0, x1 + 1):
            if k.get("ghost") and y >= hem - 2 and (x + y + step) % 3 == 0:
                continue
            v = 0.72 - (x - x0) / (x1 - x0 + 1) * 0.45
            c.set(x, y, tone(ramp, v, x, y))
    if k.get("jacket"):
        shaded_rect(c, 4, torso_top, 11, torso_top + 4, R[k["jacket"]], 0.6)
        c.set(7, torso_top + 2, R["red"][5])
        c.set(8, torso_top + 3, R["red"][5])
    if k.get("apron") and not north:
        shaded_rect(c, 5, torso_top + 3, 10, hem if hem > torso_top + 8 else torso_top + 9, R[k["apron"]], 0.75)
    if k.get("armour"):
        for y in range(torso_top, torso_top + 8):
            for x in range(4, 12):
                if (x + y) % 4 == 0:
                    c.set(x, y, R["steel"][4])
        c.rect(3, torso_top, 4, torso_top + 1, R["steel"][5])
        c.rect(11, torso_top, 12, torso_top + 1, R["steel"][3])
    sash = k.get("sash")
    belt_y = torso_top + 6
    if sash:
        for x in range(4 - wide, 12 + wide):
            c.set(x, belt_y, tone(R[sash], 0.6, x, belt_y))
    elif not k.get("robe") and not k.get("skirt"):
        for x in range(4 - wide, 12 + wide):
            c.set(x, belt_y, R["wood"][1])
    if k.get("cape") and north:
        shaded_rect(c, 3, torso_top, 12, foot - 2, R[k["cape"]], 0.45)
    # arms swing against the legs
    arm = R["skin"] if k.get("bare") else coat
    for side, x in enumerate((3 - wide, 12 + wide)):
        swing = (side == step) * 1
        y0, y1 = torso_top + 1, torso_top + 5 + swing
        for y in range(y0, y1 + 1):
            c.set(x, y, tone(arm, 0.6 if side == 0 else 0.35, x, y))
        c.set(x, y1 + 1, SKIN[5 if side == 0 else 3])
    # the head
    hair = R[k["hair"]] if k.get("hair") else None
    c.ball(8, head_cy, 4.3, 4.4, SKIN, lift=0.15, dither=False)
    if hair:
        if north:
            c.ball(8, head_cy - 0.3, 4.4, 4.4, hair, lift=0.0, dither=False)
            c.set(11, int(head_cy) + 1, SKIN[4])
            c.set(11, int(head_cy) + 2, SKIN[3])
        else:
            for y in range(int(head_cy - 5), int(head_cy)):
                for x in range(3, 13):
                    dx, dy = (x + 0.5 - 8) / 4.5, (y + 0.5 - head_cy) / 4.6
                    fringe = y < head_cy - 2 + (1 if x > 9 else 0) - (1 if x < 5 else 0)
                    if dx * dx + dy * dy < 1 and (fringe or x > 10):
                        c.set(x, y, tone(hair, 0.55 - (x - 3) * 0.03, x, y))
            if k.get("long_hair") or k.get("braids"):
                for y in range(int(head_cy), int(head_cy) + 6):
                    c.set(12, y, hair[3])
                    c.set(11, y, hair[2]) if y > head_cy + 2 else None
    if k.get("long_hair") and north:
        for y in range(int(head_cy), int(head_cy) + 7):
            for x in range(5, 11):
                c.set(x, y, tone(hair, 0.45, x, y))
    if k.get("hair_knot"):
        c.ball(8 + (1 if north else 0), top - 0.5, 1.8, 1.8, hair, dither=False)
    if k.get("bun"):
        c.ball(10 if not north else 8, top + 1, 2, 2, hair, dither=False)
    if not north:
        eye_y = int(head_cy) + 1
        for ex in (5, 8):
            c.set(ex, eye_y, OUTLINE)
        c.set(6, eye_y + 2, SKIN[3])
        if k.get("beard"):
            b = R[k["beard"]]
            length = 6 if k.get("long_beard") else 3
            for y in range(eye_y + 2, eye_y + 2 + length):
                for x in range(4 + (y - eye_y) // 3, 10 - (y - eye_y) // 3):
                    c.set(x, y, tone(b, 0.7 - (x - 4) * 0.05, x, y))
    hat = k.get("hat")
    hy = top
    if hat == "straw":
        c.ellipse(8, hy + 2, 7.5, 2.2, lambda x, y: tone(R["straw"], 0.75 - (x - 1) * 0.03, x, y))
        c.ellipse(8, hy + 0.5, 3, 2, lambda x, y: tone(R["straw"], 0.6, x, y))
    elif hat == "gat":
        c.ellipse(8, hy + 2.5, 7.5, 1.6, lambda x, y: OUTLINE if (x + y) % 2 else R["night"][2])
        c.rect(5, hy - 3, 10, hy + 1, lambda x, y: R["night"][1] if x > 6 else R["night"][3])
    elif hat == "pointed":
        c.poly([(2.5, hy + 3), (8, hy - 5), (13.5, hy + 3)], lambda x, y: tone(R["night"], 0.35 if x < 8 else 0.15, x, y))
        c.rect(3, hy + 2, 12, hy + 3, R["night"][3])
    elif hat == "soldier":
        c.ellipse(8, hy + 1.5, 5.5, 3, lambda x, y: tone(R["red"], 0.6 - (x - 2) * 0.03, x, y))
        c.set(8, hy - 2, R["gold"][6])
        c.set(8, hy - 1, R["gold"][5])
    elif hat == "cap":
        c.ellipse(8, hy + 1.2, 4.8, 2.6, lambda x, y: tone(R["teal"], 0.4, x, y))
    elif hat == "shaman":
        c.poly([(3, hy + 3), (5, hy - 3), (11, hy - 3), (13, hy + 3)], lambda x, y: tone(R["red"], 0.6 if x < 8 else 0.4, x, y))
        c.rect(4, hy + 2, 12, hy + 3, R["gold"][5])
    if k.get("horns"):
        for side in (-1, 1):
            c.line(8 + side * 3, top + 1, 8 + side * 6, top - 3, R["bone"][6])
    # what they carry, in the right hand (the far side when walking south)
    hand_x, hand_y = 12 + wide, torso_top + 6
    if k.get("spear"):
        c.line(13, 2, 13, foot, R["wood"][3])
        c.line(13, 0, 13, 2, R["steel"][6])
    if k.get("staff"):
        c.line(13, top - 1, 13, foot, R[k["staff"]][4])
        c.set(13, top - 2, R["teal"][6])
    if k.get("cane"):
        c.line(13, hand_y, 14, foot, R["wood"][3])
    if k.get("oar"):
        c.line(14, top - 2, 12, foot, R["wood"][4])
        c.rect(13, top - 4, 14, top, R["wood"][5])
    if k.get("hammer"):
        c.line(13, hand_y - 3, 13, hand_y + 2, R["wood"][3])
        c.rect(12, hand_y - 5, 15, hand_y - 4, R["steel"][4])
    if k.get("fan") and not north:
        c.poly([(12, hand_y), (15, hand_y - 4), (15.9, hand_y + 1)], lambda x, y: tone(R["gold"], 0.7, x, y))
    if k.get("sword") and north:
        c.line(6, torso_top - 1, 11, torso_top + 7, R["steel"][5])
    elif k.get("sword"):
        c.line(2, torso_top + 5, 4, torso_top + 8, R["steel"][5])
    if k.get("bow") and north:
        for y in range(torso_top - 2, torso_top + 10):
            t = (y - torso_top - 4) / 6
            c.set(int(round(9 + 3 * (1 - t * t))), y, R["wood"][5])
        c.line(9, torso_top - 2, 9, torso_top + 10, R["bone"][6])
    elif k.get("bow"):
        c.line(11, torso_top - 1, 12, torso_top - 3, R["wood"][5])
    if k.get("beads") and not north:
        for x, y in ((5, torso_top + 1), (6, torso_top + 2), (7, torso_top + 3), (8, torso_top + 3), (9, torso_top + 2), (10, torso_top + 1)):
            c.set(x, y, R["wood"][2])
    c.outline(OUTLINE)
    out = Canvas(16, 32)
    for y in range(25, 28):
        for x in range(3, 13):
            dx, dy = (x + 0.5 - 8) / 5.5, (y + 0.5 - 26.5) / 1.6
            if dx * dx + dy * dy < 1 and (x + y) % 2 == 0 and not k.get("ghost"):
                out.set(x, y, 0)
    if k.get("ghost"):
        shifted = Canvas(16, 32)
        shifted.blit(c, 0, -2 - step)
        c = shifted
        for x in range(5, 11):
            if x % 2:
                out.set(x, 26, 0)
    out.blit(c, 0, 0)
    return out


def field_sheets():
    """{file name: frames} for hero.til and man1..3.til."""
    sheets = {"hero.til": ORDER[0:4], "man1.til": ORDER[4:10], "man2.til": ORDER[10:16],
              "man3.til": ORDER[16:22]}
    return {name: [body(kind, f).frame() for kind in kinds for f in range(4)]
            for name, kinds in sheets.items()}


# ------------------------------------------------------------------ battle figures
HEROES = [
    dict(coat="cloth-blue", legs="earth", hair="ink", knot=True),
    dict(coat="stone", legs="stone", hair=None, robe=True, beads=True),
    dict(coat="gloom", legs="gloom", hair="grey", robe=True, hat="pointed", beard="bone"),
    dict(coat="cloth-green", legs="earth", hair="wood", long_hair=True),
]
# per stage (rest, wind-up, strike): angle of the upper arm and of the weapon, in degrees
# from pointing straight down, turning towards the foe (to the left); lean of the body
POSES = {
    1: [(40, 150, 0), (150, 200, -1), (70, 95, 2)],     # sword or spear
    2: [(30, 120, 0), (120, 160, -1), (85, 90, 3)],     # dagger
    3: [(20, 175, 0), (160, 200, -1), (80, 120, 2)],    # staff
    4: [(35, 150, 0), (165, 210, -1), (60, 80, 2)],     # club
    5: [(80, 90, 0), (90, 90, -1), (90, 90, 0)],        # bow: aim, draw, loose
}
WEAPON = {1: ("steel", 15), 2: ("steel", 7), 3: ("wood", 22), 4: ("wood", 12), 5: ("wood", 0)}


def battle_hero(h, frame):
    return battle_person(HEROES[h], frame)


S = 1.3          # battle figures are drawn larger than field figures by this much
BW, BH = 48, 60  # their frame


def battle_person(k, frame):
    """A person in battle, facing left: frame 0 hurt, then per weapon class 1..5 a rest
    frame and two strike frames."""
    c = Canvas(BW, BH)
    coat, legs = R[k["coat"]], R[k["legs"]]
    skin = R[k.get("skin", "skin")]
    hurt = frame == 0
    cls, stage = ((frame - 1) // 3 + 1, (frame - 1) % 3) if frame else (1, 0)
    arm_angle, weapon_angle, lean = POSES[cls][stage]
    if hurt:
        # reeling back from the blow: leaning away, the arm flung up to guard the face
        arm_angle, weapon_angle, lean = 150, 240, -6
    lean = round(lean * S)
    foot = BH - 4
    hip_x, hip_y = 25 - lean // 2, foot - round(13 * S)
    # legs in a stance, the front foot towards the foe
    for fx, shade in ((hip_x - round(6 * S) - lean, 0.5), (hip_x + round(5 * S), 0.3)):
        c.line(hip_x + (-1 if fx < hip_x else 1), hip_y, fx, foot - 1, lambda x, y: tone(legs, shade, x, y), 4)
        c.rect(fx - 2, foot - 1, fx + 2, foot, R["wood"][2])
    # torso and robe
    shoulder_x, shoulder_y = hip_x - lean, hip_y - round(12 * S)
    half0 = round(5 * S)
    for y in range(shoulder_y, hip_y + (round(11 * S) if k.get("robe") else 3)):
        t = (y - shoulder_y) / (hip_y - shoulder_y)
        cx = shoulder_x + (hip_x - shoulder_x) * min(1, t)
        half = half0 + (max(0, y - hip_y) // 2 if k.get("robe") else 0)
        for x in range(int(cx - half), int(cx + half) + 1):
            c.set(x, y, tone(coat, 0.7 - (x - cx + half) / (2 * half + 1) * 0.45, x, y))
    for x in range(int(hip_x - half0), int(hip_x + half0 + 1)):
        if not k.get("robe"):
            c.set(x, hip_y, R["wood"][1])
            c.set(x, hip_y - 1, R["wood"][2])
        else:
            c.set(x, hip_y - 2, R["red"][4] if k.get("beads") else R["gold"][4])
    # the far arm rests; the near arm holds the weapon
    c.line(shoulder_x + 4, shoulder_y + 2, shoulder_x + 6, shoulder_y + round(10 * S), lambda x, y: tone(coat, 0.25, x, y), 3)
    # head
    hr = 5.5 * S
    head_x, head_y = shoulder_x - 1 - (3 if hurt else 0), shoulder_y - round(6 * S)
    c.ball(head_x, head_y, hr, hr * 1.05, skin, lift=0.15, dither=False)
    if k.get("hair"):
        hair = R[k["hair"]]
        for y in range(int(head_y - hr - 2), int(head_y + 4)):
            for x in range(int(head_x - hr - 1), int(head_x + hr + 2)):
                dx, dy = (x + 0.5 - head_x) / (hr + 0.4), (y + 0.5 - head_y) / (hr + 0.6)
                if dx * dx + dy * dy < 1 and (y < head_y - 2 or x > head_x + 1):
                    c.set(x, y, tone(hair, 0.55 - (x - head_x) * 0.03, x, y))
        if k.get("knot"):
            c.ball(head_x + 2, head_y - hr - 1.5, 2.8, 2.6, hair, dither=False)
        if k.get("long_hair"):
            c.rect(int(head_x + 2), int(head_y), int(head_x + hr), int(head_y + 12), lambda x, y: tone(hair, 0.4, x, y))
    if k.get("hat") == "pointed":
        c.poly([(head_x - 10, head_y - 4), (head_x + 1, head_y - 21), (head_x + 10, head_y - 4)],
               lambda x, y: tone(R["night"], 0.35 if x < head_x else 0.15, x, y))
        c.rect(int(head_x - 10), int(head_y - 5), int(head_x + 10), int(head_y - 4), R["night"][4])
    eye_x, eye_y = int(head_x - 4), int(head_y)
    if hurt:
        for d in (-1, 1):
            c.set(eye_x + 1 + d, eye_y + d, OUTLINE)
            c.set(eye_x + 1 - d, eye_y + d, OUTLINE)
    else:
        c.rect(eye_x, eye_y - 1, eye_x, eye_y + 1, OUTLINE)
        c.set(eye_x - 2, eye_y + 3, skin[3])
    if k.get("beard"):
        b = R[k["beard"]]
        c.poly([(head_x - 7, head_y + 3), (head_x + 1, head_y + 3), (head_x - 1, head_y + 15), (head_x - 5, head_y + 10)],
               lambda x, y: tone(b, 0.75, x, y))
    # near arm and weapon
    a = math.radians(arm_angle)
    reach = 8 * S
    hand_x = shoulder_x - 2 - math.sin(a) * reach
    hand_y = shoulder_y + 2 + math.cos(a) * reach
    if not hurt:
        weapon(c, cls, stage, hand_x, hand_y, math.radians(weapon_angle), hurt)
    c.line(shoulder_x - 2, shoulder_y + 2, round(hand_x), round(hand_y), lambda x, y: tone(coat, 0.55, x, y), 4)
    c.ball(hand_x, hand_y, 2.2, 2.2, skin, lift=0.2, dither=False)
    extra = k.get("extra")
    if extra:
        extra(c, head_x, head_y, shoulder_x, shoulder_y, hip_x, hip_y, frame)
    c.outline(OUTLINE)
    out = Canvas(BW, BH)
    for y in range(foot - 2, BH):
        for x in range(6, BW - 4):
            dx, dy = (x + 0.5 - 25) / 15, (y + 0.5 - foot - 0.5) / 2.2
            if dx * dx + dy * dy < 1 and (x + y) % 2 == 0:
                out.set(x, y, 0)
    out.blit(c, 0, 0)
    if hurt:
        # the flash of the blow on the chest, on the side the foes strike from
        sx, sy = int(shoulder_x) - 8, int(shoulder_y) + 6
        for d in range(-3, 4):
            out.set(sx + d, sy, R["bone"][7] if abs(d) < 2 else R["gold"][6])
            out.set(sx, sy + d, R["bone"][7] if abs(d) < 2 else R["gold"][6])
        for d in (-2, 2):
            out.set(sx + d, sy + d, R["gold"][5])
            out.set(sx + d, sy - d, R["gold"][5])
    return out


def weapon(c, cls, stage, hx, hy, angle, hurt):
    ramp, length = WEAPON[cls]
    length *= S
    dx, dy = -math.sin(angle), math.cos(angle)
    if cls == 5:
        # the bow stands upright before the hand; drawn, the string reaches back to the face
        span = round(12 * S)
        top, bottom = (hx - 1, hy - span), (hx - 1, hy + span)
        bend = 5 if stage == 1 else 3
        for t in range(-span, span + 1):
            x = hx - 1 - bend * (1 - (t / span) ** 2)
            c.set(round(x), round(hy + t), R["wood"][5])
            c.set(round(x) + 1, round(hy + t), R["wood"][3])
        pull = hx + (9 if stage == 1 else 1)
        c.line(top[0], top[1], pull, hy, R["bone"][6])
        c.line(bottom[0], bottom[1], pull, hy, R["bone"][6])
        if stage == 1:
            c.line(hx - 10, hy, pull, hy, R["wood"][6])
            c.set(round(hx) - 11, round(hy), R["steel"][6])
        if stage == 2:
            c.line(1, hy - 1, 10, hy - 1, R["wood"][6])
            c.set(0, round(hy - 1), R["steel"][6])
        return
    ex, ey = hx + dx * length, hy + dy * length
    if cls in (1, 2):
        c.line(round(hx), round(hy), round(ex), round(ey), lambda x, y: tone(R["steel"], 0.85, x, y), 3 if cls == 1 else 2)
        gx, gy = hx + dx * 2, hy + dy * 2
        c.line(round(gx - dy * 4), round(gy + dx * 4), round(gx + dy * 4), round(gy - dx * 4), R["gold"][5], 2)
        if stage == 2:
            for t in range(4):
                # the swing's trail
                c.set(round(ex + 3 + t * 2), round(ey + 4 + t * 3), R["sky"][6])
    elif cls == 3:
        c.line(round(hx - dx * 8), round(hy - dy * 8), round(ex), round(ey), R["wood"][4], 3)
        c.ball(ex, ey, 3.2, 3.2, R["teal"], lift=0.3)
    else:
        c.line(round(hx), round(hy), round(ex), round(ey), R["wood"][4], 3)
        c.ball(ex, ey, 4.3, 4.3, R["wood"])
        for t in (-1, 1):
            c.set(round(ex + t * 4), round(ey), R["steel"][6])


def battle_sheets():
    return {f"war{h + 1}.til": [battle_hero(h, f).frame() for f in range(16)] for h in range(4)}
