"""The world shows the way: the rules of the free pack that are about finding one's way,
checked on the built data beside tools/check_content.py, which runs them.

  - directions: every line that gives a direction to a place (content/words/directions.txt)
    names it truly on the world map, within a quarter turn; every line of say.txt that
    speaks of a compass direction is in that table; a signpost's roads lead where it says;
  - what opens shows: every entrance, exit, locked door, chest and bell stone is drawn as such;
  - signposts: each is a character that stands still and speaks (its line reads as a
    signpost's, and on the field names its roads, each walked);
  - the hero is never hidden: on no cell he can stand on is most of his figure covered by
    the tiles drawn in front of him (the real pixels of land.til and hero.til);
  - everyone can be spoken to: every character has a free cell the hero can reach and face
    it from, wherever it may wander; no step of the story is pointed to only by wanderers;
  - fights and money: each stage of the story has foes of its own, and prices rise with
    power in every shop list.
"""
import math
import os
import struct
from collections import deque

from inspect_save import ARMOUR, ATTACK, DEFENCE, INVENTORY, WEAPON, get

SIDE = 67
DIRECTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "words", "directions.txt")
# the compass words and their bearings, clockwise from north (north is up the map's rows)
COMPASS = {"북동": 45, "남동": 135, "남서": 225, "북서": 315, "북": 0, "동": 90, "남": 180, "서": 270}
QUARTER = 45                      # a direction is true within half a quarter turn either way
# the places a line may point to, by the field entrance that leads into them
ENTRANCES = {8: "바깥성", 9: "감자골", 10: "장사곶", 11: "많이알아마을", 12: "똑똑해마을", 13: "한양",
             14: "펄퍼덕마을", 15: "냠냠마을", 16: "쩌업마을", 17: "무당골", 18: "도깨비굴", 19: "거미탑",
             20: "어둠의 탑", 21: "붉은굴", 22: "푸른굴", 23: "누런탑"}
ALIASES = {"어둠의 땅": "어둠의 탑", "무당골로": "무당골"}
FERRY = (92, 93, 94)              # the ferry folk: where "나루" is
SIGNPOST = 52                     # the figure base of a signpost (content/tiles.md)
ROAD = {2, 3, 7, 14, 15, 16, 17}  # dirt road, paved road, bridge, and the marks roads run into
ROUNDABOUT = 1.6                  # a signpost's road may be this much longer than the straight way
HIDDEN = 0.5                      # share of the hero's figure covered above which he is hidden
# a place entered from inside another stands where that one stands on the field
INSIDE = {8: 7, 25: 16, 26: 17}   # map -> entrance code (map 8: the standing stone, object 7)
# the stages of the story: the encounter groups in the order the route meets them, the
# shrine fought through with the start, the goblins' den with the middle lands
STAGES = [("the start", [5, 8]), ("the middle lands", [19, 4, 6, 7]), ("the north", [0, 1, 2, 3]),
          ("caves and towers", [20, 22, 23, 24]), ("the dark land", [21]), ("먹구름성", [25])]
TOWNS = range(9, 19)
ENTRY_VIEW = (25, 50)             # the view origin a place is entered with
FIRST_SIGHT = 0.5                 # share of alike cells from which two first sights are one
ARMOUR_SLOTS = [("hat", range(0, 6)), ("shoes", range(6, 11)), ("shield", range(11, 15)),
                ("body armour", range(15, 25))]


def read_directions(path):
    """Rows: (line, speaker, direction, place, origin or None, where, road) and the ids
    declared to name no place ("none LINE why"). A road row ("LINE SIGNPOST road DIRECTION
    PLACE") is a signpost's arm: the road that leaves it that way leads to the place,
    wherever the road then winds."""
    rows, none, errors = [], {}, []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"directions.txt line {number}"
        words = line.split()
        if words[0] == "none" and len(words) >= 3:
            none[words[1]] = " ".join(words[2:])
            continue
        try:
            road = words[2] == "road"
            if road:
                words = words[:2] + words[3:]
            ident, speaker, direction = words[0], words[1], words[2]
            rest = " ".join(words[3:])
            origin = None
            if " from " in rest:
                rest, origin = rest.split(" from ", 1)
            if direction not in COMPASS:
                raise ValueError(f"'{direction}' is not a compass direction ({' '.join(COMPASS)})")
            rows.append((ident, speaker, direction, rest.strip(), origin and origin.strip(), where, road))
        except (IndexError, ValueError) as e:
            errors.append(f"{where}: {e}")
    return rows, none, errors


def bearing(frm, to):
    dx, dy = to[0] - frm[0], to[1] - frm[1]
    return math.degrees(math.atan2(dx, -dy)) % 360


def turn(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


def world(m, x, y):
    return (50 * (m % 2) + x, 50 * (m // 2) + y)


class Way:
    def __init__(self, ch):
        self.ch = ch

    # ------------------------------------------------------------------ where things are
    def places(self):
        """Place name -> world cell of the field entrance (or mark) that leads into it."""
        ch, out = self.ch, {}
        for m in range(8):
            for y in range(SIDE):
                for x in range(SIDE):
                    o = ch.obj(m, x, y)
                    if o in ENTRANCES:
                        out.setdefault(ENTRANCES[o], world(m, x, y))
                    elif o == 7:
                        out.setdefault("선돌", world(m, x, y))
        ferry = [world(m, c["x"], c["y"]) for m in range(8) for c in ch.npcs[m] if c["id"] in FERRY]
        self.ferry = ferry
        if ferry:
            out["나루"] = (sum(p[0] for p in ferry) / len(ferry), sum(p[1] for p in ferry) / len(ferry))
        return out

    def stands(self, code, places):
        """Where on the world map a character's words are said: its own cell on the field,
        else the field cell of the place it stands in. The first map that holds it."""
        ch = self.ch
        for m in range(27):
            for c in ch.npcs[m]:
                if c["id"] != code:
                    continue
                if m < 8:
                    return world(m, c["x"], c["y"]), m, (c["x"], c["y"])
                entrance = INSIDE.get(m, m - 1)
                name = "선돌" if entrance == 7 else ENTRANCES.get(entrance)
                return places.get(name), m, (c["x"], c["y"])
        return None, None, None

    # ------------------------------------------------------------------ directions and signposts
    def check_directions(self, say, path=DIRECTIONS):
        ch = self.ch
        if say is None:
            return
        if not os.path.exists(path):
            ch.fail("directions.txt", f"missing ({path})")
            return
        rows, none, errors = read_directions(path)
        for e in errors:
            ch.fail("directions.txt", e)
        text = {ident: " ".join(lines) for ident, lines in say.items()}
        places = self.places()
        listed = {r[0] for r in rows} | set(none)
        for ident, body in sorted(text.items()):
            for word in COMPASS:
                if word + "쪽" in body and ident not in listed:
                    ch.fail(f"say.txt id {ident}", f"speaks of '{word}쪽' but directions.txt neither checks "
                                                   f"it nor says it names no place")
                    break
        for ident, speaker, direction, place, origin, where, road in rows:
            w = f"{where} ({ident})"
            body = text.get(ident)
            if body is None:
                ch.fail(w, "no such line in say.txt")
                continue
            said = direction + ("쪽 길" if road else "쪽")
            if said not in body:
                ch.fail(w, f"the line does not say '{said}'")
            at, m, cell = self.stands(int(speaker), places)
            if at is None:
                ch.fail(w, f"character {speaker} stands nowhere the world map knows")
                continue
            if road:
                name = ALIASES.get(place, place)
                if place not in body:
                    ch.fail(w, f"the line does not name {place}")
                if m is None or m >= 8 or not self.is_signpost(int(speaker)):
                    ch.fail(w, f"character {speaker} is no signpost on the field: only a signpost's arm is a road")
                elif name not in places:
                    ch.fail(w, f"'{name}' is no place on the world map")
                else:
                    ends = self.ferry if name == "나루" else [places[name]]
                    if not any(self.road_leads(m, cell, direction, end) for end in ends):
                        ch.fail(w, f"no road leaves the signpost {direction}쪽 that leads to {name}")
                continue
            if place.startswith("object ") or place.startswith("character "):
                kind, code = place.split()
                spots = ([(x, y) for y in range(SIDE) for x in range(SIDE) if ch.obj(m, x, y) == int(code)]
                         if kind == "object" else
                         [(c["x"], c["y"]) for c in ch.npcs[m] if c["id"] == int(code)])
                if not spots:
                    ch.fail(w, f"map {m}, where character {speaker} stands, holds no {place}")
                    continue
                frm, to, name = cell, spots[0], f"{place} of map {m}"
            else:
                name = ALIASES.get(place, place)
                if name not in body and place not in body:
                    ch.fail(w, f"the line does not name {place}")
                frm = places.get(ALIASES.get(origin, origin)) if origin else at
                to = places.get(name)
                if to is None or frm is None:
                    ch.fail(w, f"'{name if to is None else origin}' is no place on the world map")
                    continue
                if origin and origin not in body:
                    ch.fail(w, f"the line does not name {origin}, from which the way is given")
            true = bearing(frm, to)
            if turn(true, COMPASS[direction]) > QUARTER:
                ch.fail(w, f"says {name} lies {direction}쪽 of {origin or f'character {speaker}'}, but it lies at "
                           f"{true:.0f} degrees (north 0, east 90): {self.compass_word(true)}쪽")

    @staticmethod
    def compass_word(angle):
        return min(COMPASS, key=lambda k: turn(COMPASS[k], angle))

    def is_signpost(self, code):
        return any(c["id"] == code and c["base"] == SIGNPOST for m in range(27) for c in self.ch.npcs[m])

    def road_leads(self, m, cell, direction, target):
        """The road that starts beside the signpost towards the direction it names, followed
        without coming back past the signpost, comes to the place (within three steps: a
        road may end on a beach or a green before it), and by a way not much longer than
        the place is far: a road that sets out the wrong way and comes round through the
        rest of the world's roads is not the way to it."""
        sx, sy = world(m, *cell)
        ground = self.world_ground()
        near = {(sx + dx, sy + dy) for dx in range(-2, 3) for dy in range(-2, 3)}
        starts = [(x, y) for x, y in near if ground.get((x, y)) in ROAD
                  and turn(bearing((sx, sy), (x, y)), COMPASS[direction]) <= QUARTER]
        tx, ty = round(target[0]), round(target[1])
        far = abs(tx - sx) + abs(ty - sy)
        dist = {p: 1 for p in starts}
        todo = deque(starts)
        while todo:
            x, y = todo.popleft()
            if abs(x - tx) + abs(y - ty) <= 3:
                return dist[(x, y)] <= ROUNDABOUT * far + 10
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                n = (x + dx, y + dy)
                if n in dist or (n in near and turn(bearing((sx, sy), n), COMPASS[direction]) > 90):
                    continue
                if ground.get(n) in ROAD:
                    dist[n] = dist[(x, y)] + 1
                    todo.append(n)
        return False

    def world_ground(self):
        if not hasattr(self, "_ground"):
            g = {}
            for m in range(8):
                for y in range(SIDE):
                    for x in range(SIDE):
                        g.setdefault(world(m, x, y), self.ch.ground[m][y * SIDE + x])
            self._ground = g
        return self._ground

    def check_signposts(self, say, talk, path=DIRECTIONS):
        """Every signpost stands still and speaks: its line says where it stands ("이정표:
        ...") and names where its roads lead, each arm a road row of directions.txt."""
        ch = self.ch
        rows = read_directions(path)[0] if os.path.exists(path) else []
        arms = {int(r[1]) for r in rows if r[6]}
        lines = {code: shown[0] for code, on, off, shown, _ in talk if shown and not on and not off}
        for m in range(27):
            for c in ch.npcs[m]:
                if c["base"] != SIGNPOST:
                    continue
                w = f"character {c['id']} on " + ch.where(m, c["x"], c["y"])
                if c["xLimit"] - c["xFloor"] > 2 or c["yLimit"] - c["yFloor"] > 2:
                    ch.fail(w, "a signpost that wanders")
                text = " ".join((say or {}).get(lines.get(c["id"], ""), []))
                if not text.startswith("이정표:"):
                    ch.fail(w, f"a signpost whose line ({lines.get(c['id'])}) does not read as one ('이정표: ...')")
                if m < 8 and c["id"] not in arms:
                    ch.fail(w, "a signpost on the field that names no road (no road row in directions.txt)")

    def check_drawn(self):
        """Every cell where a search or a key does something is drawn as what it is: an
        entrance as a mark on the field or as a way in, a way out as a gate, a door or
        stairs, a locked spot as a locked door, a treasure as a chest, the standing stone
        and the altar as themselves; never as a plain wall or floor."""
        ch = self.ch
        for m in range(27):
            for y in range(SIDE):
                for x in range(SIDE):
                    o = ch.obj(m, x, y)
                    want = drawn_as(o, m)
                    g = ch.ground[m][y * SIDE + x]
                    if want and g not in want:
                        ch.fail(ch.where(m, x, y), f"object {o} is drawn as tile {g}, which does not show it "
                                                   f"(tiles {sorted(want)} do)")

    # ------------------------------------------------------------------ the hero is seen
    def check_hidden(self, reach):
        ch = self.ch
        land, hero = ch.read("land.til"), ch.read("hero.til")
        if not land or not hero:
            return
        tiles = til_pixels(land, 44)
        w, h, px = til_pixels(hero, 1)[0]
        figure = [(i % w - w // 2, i // w - h - 2) for i in range(w * h) if px[i] != 255]
        if len(tiles) < 44 or not figure:
            return
        for m in sorted(reach):
            for x, y in sorted(reach[m]):
                share, worst = self.covered(m, x, y, tiles, figure)
                if share > HIDDEN:
                    g = ch.ground[m][worst[1] * SIDE + worst[0]]
                    ch.fail(ch.where(m, x, y), f"the hero standing here is {100 * share:.0f}% hidden by what is "
                                               f"drawn in front of him (most by tile {g} on {worst})")

    def covered(self, m, x, y, tiles, figure):
        """The share of the hero's figure on (x, y) that the later cells of the view's
        drawing order paint over (rows below his, and his row to the right)."""
        ch, hidden, by = self.ch, set(), {}
        for b in range(0, 5):
            for a in range(-4, 5):
                if b == 0 and a <= 0:
                    continue
                cx, cy = x + a, y + b
                if not (0 <= cx < SIDE and 0 <= cy < SIDE):
                    continue
                g = ch.ground[m][cy * SIDE + cx]
                if g >= len(tiles):
                    continue
                tw, th, tp = tiles[g]
                if th <= 16:
                    continue
                ax, ay = (a - b) * 16 - tw // 2, (a + b) * 8 - th
                for fx, fy in figure:
                    u, v = fx - ax, fy - ay
                    if 0 <= u < tw and 0 <= v < th and tp[v * tw + u] != 255 and (fx, fy) not in hidden:
                        hidden.add((fx, fy))
                        by[(cx, cy)] = by.get((cx, cy), 0) + 1
        worst = max(by, key=by.get) if by else None
        return len(hidden) / len(figure), worst

    # ------------------------------------------------------------------ everyone can be spoken to
    def check_faceable(self, reach):
        ch = self.ch
        for m in range(27):
            for c in ch.npcs[m]:
                box = [(x, y) for x in range(c["xFloor"] + 1, c["xLimit"]) for y in range(c["yFloor"] + 1, c["yLimit"])]
                cells = [p for p in box if p == (c["x"], c["y"]) or ch.free(m, *p, characters=False)]
                w = f"character {c['id']} on " + ch.where(m, c["x"], c["y"])
                lost = [p for p in cells if not ch.reachable_next_to(reach[m], *p)]
                if lost == cells:
                    ch.fail(w, "no cell the hero can reach faces it")
                elif lost:
                    ch.fail(w, f"it may wander onto {lost[0]}, where no cell the hero can reach faces it")

    def check_wanderers(self, steps):
        """A step of the story pointed to by a character's line is pointed to also by one who
        stands still, by a story page or by an item's use: a wanderer may be out of sight."""
        ch = self.ch
        still = {c["id"] for m in range(27) for c in ch.npcs[m]
                 if c["xLimit"] - c["xFloor"] <= 2 and c["yLimit"] - c["yFloor"] <= 2}
        for s in steps:
            ways = [p for p in s["pointers"] if p.get("page") or "use" in p or p.get("by") in still]
            if s["pointers"] and not ways:
                who = sorted({p["by"] for p in s["pointers"] if "by" in p})
                ch.fail(f"guidance.txt step {s['n']}", f"pointed to only by wanderers ({who}): "
                                                       f"someone who stands still must say it too")

    # ------------------------------------------------------------------ ten towns, ten first sights
    def check_first_sights(self):
        """What a town shows from its gate is its own: of the view from the entry (the 17 x 17
        cells the field view shows), two towns hold the same ground on less than half; and
        no three services of one town stand as three of another do (the same cells, give or
        take two steps, after moving the one town over the other)."""
        ch = self.ch
        ox, oy = ENTRY_VIEW
        views = {m: [ch.ground[m][y * SIDE + x] for y in range(oy, oy + 17) for x in range(ox, ox + 17)]
                 for m in TOWNS}
        keepers = {m: {c["id"]: (c["x"], c["y"]) for c in ch.npcs[m] if 116 <= c["id"] <= 120} for m in TOWNS}
        for a in TOWNS:
            for b in TOWNS:
                if b <= a:
                    continue
                same = sum(1 for p, q in zip(views[a], views[b]) if p == q) / len(views[a])
                if same >= FIRST_SIGHT:
                    ch.fail(f"maps {a} and {b}", f"{100 * same:.0f}% of what the gate shows is alike: each town "
                                                 f"needs a first sight of its own")
                trio = alike_keepers(keepers[a], keepers[b])
                if trio:
                    ch.fail(f"maps {a} and {b}", f"the keepers {', '.join(map(str, trio))} stand as they do in the "
                                                 f"other town: each town places its services its own way")

    # ------------------------------------------------------------------ fights and money
    def check_foes(self, encounters):
        ch = self.ch
        seen = {}
        for name, maps in STAGES:
            kinds = {t for m in maps for t in encounters[m]}
            if len(kinds) < 3:
                ch.fail(f"the stage {name} (maps {maps})", f"only {len(kinds)} kinds of foe; each stage needs three")
            for t in kinds:
                seen.setdefault(t, []).append(name)
        for t, names in sorted(seen.items()):
            if len(names) > 2:
                ch.fail(f"enemy.dta record {t}", f"fights in {len(names)} stages ({', '.join(names)}): at most two")

    def check_prices(self, equipment, items, magic_by_map):
        """In every shop list, of two goods that do the same thing, the dearer is the stronger."""
        ch = self.ch
        weapons = ch.records("awepon.dta", WEAPON, 17)
        armour = ch.records("dwepon.dta", ARMOUR, 26)
        goods = ch.records("item.dta", INVENTORY, 41)
        attack = ch.records("amagic.dta", ATTACK, 11)
        defence = ch.records("dmagic.dta", DEFENCE, 13)
        if not (weapons and armour and goods and attack and defence):
            return
        lists = {}
        for m, text, price, bag, record in equipment:
            if bag == "w":
                cls = get(weapons[record], "kind", WEAPON)
                lists.setdefault((m, f"weapons of class {cls}"), []).append(
                    (price, get(weapons[record], "power", WEAPON), f"weapon {record}", text))
            else:
                slot = next(n for n, r in ARMOUR_SLOTS if record in r) if record < 25 else "gift"
                lists.setdefault((m, slot), []).append(
                    (price, get(armour[record], "power", ARMOUR), f"armour {record}", text))
        for m, text, record in items:
            r = goods[record]
            kind = get(r, "kind", INVENTORY)
            kind = {21: 21, 23: 21}.get(kind, kind)
            lists.setdefault((m, f"item kind {kind}"), []).append(
                (menu_price(text), get(r, "value", INVENTORY), f"item {record}", text))
        for m, rows in magic_by_map.items():
            for text, sort, record in rows:
                table, layout = {"a": (attack, ATTACK), "d": (defence, DEFENCE)}.get(sort, (None, None))
                if table is None:
                    continue
                r = table[record]
                kind = get(r, "kind", layout)
                if kind in (3, 4, 5, 8):      # travel, cure, revive, sleep: no power to weigh
                    continue
                lists.setdefault((m, f"{sort} spell kind {kind}"), []).append(
                    (menu_price(text), get(r, "power", layout), f"{'amagic' if sort == 'a' else 'dmagic'} {record}",
                     text))
        for (m, what), rows in sorted(lists.items(), key=lambda kv: (kv[0][0], str(kv[0][1]))):
            rows.sort()
            for (p1, v1, n1, t1), (p2, v2, n2, t2) in zip(rows, rows[1:]):
                if p2 > p1 and v2 < v1:
                    ch.fail(f"the shop of map {m} ({what})", f"'{t2.strip()}' costs more than '{t1.strip()}' "
                                                             f"but is weaker ({v2} against {v1})")


def drawn_as(code, m):
    """The ground tiles that show what object code does on map m (content/tiles.md)."""
    if 8 <= code <= 23:
        return {14, 15, 16, 17} if m < 8 else {16, 17, 27, 28, 29}
    if code == 24:
        return {27, 28, 29, 30}
    if 30 <= code <= 46 and code % 2 == 0:
        return {38}
    if 31 <= code <= 47:
        return {34}
    if code == 7:
        return {18, 39}
    return None


def alike_keepers(ka, kb, slack=2):
    """Three services of the same codes that stand alike in two towns, or None."""
    from itertools import combinations
    for trio in combinations(sorted(set(ka) & set(kb)), 3):
        mx = sum(kb[k][0] - ka[k][0] for k in trio) / 3
        my = sum(kb[k][1] - ka[k][1] for k in trio) / 3
        if all(abs(kb[k][0] - ka[k][0] - mx) + abs(kb[k][1] - ka[k][1] - my) <= slack for k in trio):
            return trio
    return None


def til_pixels(blob, count):
    frames, at = [], 30
    for _ in range(count):
        if at + 6 > len(blob):
            break
        w, h = struct.unpack_from("<hh", blob, at)
        if w <= 0 or h <= 0 or at + 6 + w * h > len(blob):
            break
        frames.append((w, h, blob[at + 6:at + 6 + w * h]))
        at += 6 + w * h
    return frames


def menu_price(text):
    digits = "".join(ch for ch in text.split(":", 1)[1] if ch.isdigit())
    return int(digits) if digits else 0


MAGIC_ROWS = {9: 3, 10: 4, 11: 3, 12: 3, 13: 4, 14: 4, 15: 5, 16: 3, 17: 3}   # magic shop rows by map


def check(ch, say, steps, talk, encounters, equipment, items, magic):
    """Runs every rule of this file on a loaded Checker (its maps read). talk: the game's
    talk rows (code, flags set, flags not set, lines, flags it sets); magic: the magic
    shops' rows in menu order, map 9's first."""
    way, magic_by_map, at = Way(ch), {}, 0
    for m, n in MAGIC_ROWS.items():
        magic_by_map[m], at = magic[at:at + n], at + n
    if len(getattr(ch, "objects", {})) < 27:
        return
    reach = ch.field_reach()
    for m in range(8, 27):
        reach[m] = ch.flood(m, [(33, 58)] + ([(38, 58), (13, 17)] if m == 9 else []))
    way.check_drawn()
    way.check_signposts(say, talk)
    way.check_directions(say)
    way.check_hidden(reach)
    way.check_faceable(reach)
    way.check_wanderers(steps)
    way.check_first_sights()
    way.check_foes(encounters)
    way.check_prices(equipment, items, magic_by_map)
