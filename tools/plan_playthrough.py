#!/usr/bin/env python3
"""Plans the recorded playthrough of the free content pack: a key script that takes a new
game to the ending.

  plan_playthrough.py HEADLESS DATA_DIR KEYS
  plan_playthrough.py --reference HEADLESS DATA_DIR KEYS

The first plans the route anew and writes the key script and, beside it, the reference
final-state.txt: the state the run ends in, as tools/inspect_save.py writes it, which
tests/e2e/playthrough.sh compares byte for byte. The second only replays KEYS and
rewrites the reference (for a change of a rule or table that alters the run but not the
route).

The game is deterministic for a given key script, so the script is built step by step:
run the headless game on the script so far (with a state dump after every step), see
where the party is, choose the next keys (walk by a path search over the built maps, talk,
use items, fight battles by pressing through the command menus), and go on. Every state
dump stays in the final script (as "state st"), because each takes a keyboard poll and the
script must replay exactly as it was planned.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from collections import deque

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import inspect_save  # noqa: E402
import toolargs  # noqa: E402
from inspect_save import ARMOUR, ATTACK, DEFENCE, NPC, SKILL, WEAPON, entries, get, nth_record, record  # noqa: E402

SIDE = 67
DIRS = {"Up": (0, -1), "Down": (0, 1), "Left": (-1, 0), "Right": (1, 0)}


class Game:
    """The parts of the state dump the planner reads."""

    def __init__(self, blob):
        self.blob = blob
        self.flags = record(blob, "eventFlags")
        self.facing, self.map, self.posX, self.posY = (get(blob, n) for n in ("facing", "mapNumber", "posX", "posY"))
        self.money = get(blob, "money")
        self.party = get(blob, "partySize")

    def hero(self, i):
        h = f"heroes[{i}]."
        out = {"name": get(self.blob, h + "name").decode("cp949"),
               "weapon": get(self.blob, h + "weapon.name").decode("cp949", "replace")}
        for key, name in (("hp", "hp"), ("hpMax", "hpMax"), ("mp", "mp"), ("mpMax", "mpMax"), ("ap", "ap"),
                          ("apMax", "apMax"), ("exp", "experience"), ("attack", "attack"), ("status", "status")):
            out[key] = get(self.blob, h + name)
        return out

    def inventory(self):
        """(kind, name, count) of every slot of the party's items."""
        return [(get(self.blob, f"inventory[{i}].kind"),
                 get(self.blob, f"inventory[{i}].name").decode("cp949", "replace"),
                 get(self.blob, f"inventory[{i}].count")) for i in range(20)]

    def bag(self, name):
        """The records of a list of the state ("weaponBag", "heroes[1].skills")."""
        return entries(self.blob, name)

    def cell(self):
        """The hero's cell: (map, x, y), in world cells on the field."""
        x, y = self.posX + 8, self.posY + 8
        if self.map < 8:
            return (-1, 50 * (self.map % 2) + x, 50 * (self.map // 2) + y)
        return (self.map, x, y)


class World:
    def __init__(self, data):
        self.objects = {}
        self.gone = set()
        fo = open(os.path.join(data, "field.ojt"), "rb").read()
        self.world = [[1] * 117 for _ in range(217)]
        for r in range(8):
            for y in range(SIDE):
                for x in range(SIDE):
                    self.world[50 * (r // 2) + y][50 * (r % 2) + x] = fo[r * SIDE * SIDE + y * SIDE + x]
        for m in range(8, 27):
            o = open(os.path.join(data, f"{m - 8}.ojt"), "rb").read()
            self.objects[m] = [[o[y * SIDE + x] for x in range(SIDE)] for y in range(SIDE)]
        npc = open(os.path.join(data, "npc.dta"), "rb").read()
        self.npcs = {}
        for m in range(27):
            for i in range(20):
                c = {n: get(nth_record(npc, NPC, m * 20 + i), n, NPC) for n in ("id", "x", "y", "xLimit", "yLimit",
                                                                                "xFloor", "yFloor")}
                if c["id"] > 61:
                    x, y = c["x"], c["y"]
                    still = c["xLimit"] - c["xFloor"] <= 2 and c["yLimit"] - c["yFloor"] <= 2
                    if m < 8:
                        key, x, y = -1, 50 * (m % 2) + x, 50 * (m // 2) + y
                    else:
                        key = m
                    self.npcs.setdefault(key, []).append((c["id"], x, y, still))

    def obj(self, m, x, y):
        if m == -1:
            if 0 <= x < 117 and 0 <= y < 217:
                return self.world[y][x]
            return 1
        if 0 <= x < SIDE and 0 <= y < SIDE:
            return self.objects[m][y][x]
        return 1

    def npc(self, m, code):
        for c, x, y, still in self.npcs.get(m, []):
            if c == code:
                return (x, y)
        raise KeyError(f"character {code} not on map {m}")

    def find(self, m, code):
        if m == -1:
            for y in range(217):
                for x in range(117):
                    if self.world[y][x] == code:
                        return (x, y)
        else:
            for y in range(SIDE):
                for x in range(SIDE):
                    if self.objects[m][y][x] == code:
                        return (x, y)
        raise KeyError(f"object {code} not on map {m}")

    def standable(self, m, x, y):
        lo, hi = (8, 58) if m != -1 else (8, 108)
        hy = 58 if m != -1 else 208
        return lo <= x <= hi and 8 <= y <= hy

    def path(self, m, start, goals, avoid=()):
        """Shortest list of directions from start to any goal cell, over free cells."""
        blocked = {(x, y) for c, x, y, still in self.npcs.get(m, []) if still and c not in self.gone} | set(avoid)
        goals = set(goals)
        prev = {start: None}
        todo = deque([start])
        while todo:
            cur = todo.popleft()
            if cur in goals:
                out = []
                while prev[cur] is not None:
                    cur, d = prev[cur]
                    out.append(d)
                return out[::-1]
            for d, (dx, dy) in DIRS.items():
                nxt = (cur[0] + dx, cur[1] + dy)
                if nxt in prev or nxt in blocked or not self.standable(m, *nxt):
                    continue
                if self.obj(m, *nxt) != 0:
                    continue
                prev[nxt] = (cur, d)
                todo.append(nxt)
        return None


class Planner:
    def __init__(self, headless, data, out):
        self.headless, self.data, self.out = headless, data, out
        self.world = World(data)
        self.lines = []           # the script so far
        # state dumps are written with fsync: keep them in memory when we can
        shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
        self.tmp = tempfile.mkdtemp(prefix="plan_", dir=shm)
        self.runs = 0
        self.cache = None
        self.idle = True
        self.say = self.read_say()
        self.title()

    def read_say(self):
        lines = open(os.path.join(self.data, "say.txt"), "rb").read().split(b"\n")
        entries = {}
        for i, l in enumerate(lines):
            key = l.strip().decode("cp949", "replace")
            if key and key not in entries and len(key) <= 4 and key[:3].isdigit():
                n = 0
                for j in range(i + 1, len(lines)):
                    if j > i + 1 and lines[j].startswith(b"."):
                        break
                    n += 1
                entries[key] = n
        return entries

    def waits(self, ident):
        """Key presses a showMessageThenWait of this entry takes."""
        return self.say[ident] // 5 + 1

    # ---------------------------------------------------------------- running
    def run(self, lines):
        """Runs the script and 3 s more; returns the state dumps (one per 'state st') and
        whether the game was then idle in the field loop (frames going on) rather than
        waiting in a menu of a battle."""
        self.runs += 1
        d = os.path.join(self.tmp, "run")
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        script, n = [], 0
        for l in lines:
            if l == "state st":
                script.append(f"state {d}/{n:05d}")
                n += 1
            else:
                script.append(l)
        path = os.path.join(d, "script.txt")
        with open(path, "w") as f:
            f.write("\n".join(script + ["wait 3000"]) + "\n")
        trace = os.path.join(d, "trace")
        subprocess.run([self.headless, "--script", path, "--data", self.data, "--trace", trace],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
        states = []
        for i in range(n):
            p = os.path.join(d, f"{i:05d}")
            states.append(Game(open(p, "rb").read()) if os.path.exists(p) else None)
        events = [l.split(" ", 1) for l in open(trace).read().splitlines()]
        end = int(events[-1][0]) if events else 0
        idle = sum(1 for t, e in events if e == "present" and int(t) > end - 1500) >= 10
        if lines and lines[-1] == "state st" and states:
            self.cache = (list(lines), states[-1], idle)
        return states, idle

    def now(self):
        """The state at the end of the script so far (and whether the field is idle)."""
        if not self.lines or self.lines[-1] != "state st":
            self.lines.append("state st")
        if self.cache and self.cache[0] == self.lines:
            self.idle = self.cache[2]
            return self.cache[1]
        states, self.idle = self.run(self.lines)
        if states[-1] is None:
            raise SystemExit("the game ended early")
        return states[-1]

    def keys(self, *names):
        self.lines.extend(f"key {k}" for k in names)

    def log(self, text):
        print(f"[{len(self.lines):5d} lines, {self.runs:4d} runs] {text}", flush=True)

    # ---------------------------------------------------------------- title
    def title(self):
        # logo: any key; title menu: Enter on "새로운 게임 시작"; opening text: any key
        self.lines += ["key Enter", "key Enter", "key Enter"]

    # ---------------------------------------------------------------- battles
    # Each attempt aims an attack at a cell one, two or three columns to the left, in the
    # upper or lower row; one that finds no foe there comes back to the same hero's menu
    # ("093"), one that strikes ends the hero's turn, so the next attempt goes to whoever
    # acts next. Then a step forward (이동, Left; Esc if the way is taken), then a pass.
    ATTEMPTS = [["Enter", "Left", "Up", "Enter"], ["Enter", "Left", "Down", "Enter"],
                ["Enter", "Left", "Left", "Up", "Enter"], ["Enter", "Left", "Left", "Down", "Enter"],
                ["Enter", "Left", "Left", "Left", "Up", "Enter"],
                ["Enter", "Left", "Left", "Left", "Down", "Enter"],
                # a hero who has stepped into the foes' columns finds them beside or behind
                ["Enter", "Up", "Enter"], ["Enter", "Down", "Enter"],
                ["Enter", "Right", "Up", "Enter"], ["Enter", "Right", "Down", "Enter"],
                ["Down", "Enter", "Left", "Esc"], ["Esc"]]

    def fight(self, before):
        """A battle is on: press attack attempts until the money shows the victory."""
        for rounds in range(20):
            trial = list(self.lines)
            marks = []
            for i in range(60):
                trial += [f"key {k}" for k in self.ATTEMPTS[i % len(self.ATTEMPTS)]]
                trial.append("state st")
                marks.append(len(trial))
            states, _ = self.run(trial)
            base = len([l for l in self.lines if l == "state st"])
            for i, mark in enumerate(marks):
                s = states[base + i]
                if s is None:
                    raise SystemExit("the party fell (or the run ended) in a battle")
                if s.money != before.money:
                    self.lines = trial[:mark]
                    self.cache = (list(self.lines), s, True)
                    self.log(f"battle won: money {before.money} -> {s.money}, "
                             + ", ".join(f"{s.hero(h)['name']} {s.hero(h)['hp']}/{s.hero(h)['hpMax']}" for h in range(s.party)))
                    return s
            self.lines = trial
        raise SystemExit("a battle would not end")

    # food for wounds between fights, in the order it is eaten; what the final battle needs
    # is kept for it
    FIELD_FOOD = ["복주머니", "김치", "인삼", "산삼"]

    def patch_up(self):
        """After a fight away from the inns: a hero below half his hit points eats something."""
        for _ in range(4):
            g = self.now()
            if 9 <= g.map <= 18 or not self.idle:
                return
            low = [h for h in range(g.party) if 0 < g.hero(h)["hp"] < g.hero(h)["hpMax"] * 0.45]
            food = [(self.FIELD_FOOD.index(name), slot) for slot, (k, name, count) in enumerate(g.inventory())
                    if k == 19 and name in self.FIELD_FOOD]
            if not low or not food:
                return
            h, slot = low[0], min(food)[1]
            self.keys("F3", *["Down"] * slot, "Enter", *["Down"] * h, "Enter")
            self.lines.append("wait 1500")
            s = self.now()
            if s.hero(h)["hp"] <= g.hero(h)["hp"]:
                raise SystemExit(f"feeding hero {h} from slot {slot} did nothing")
            self.log(f"hero {h} ate {g.inventory()[slot][1]}: {g.hero(h)['hp']} -> {s.hero(h)['hp']}")

    # ---------------------------------------------------------------- walking
    def walk_to(self, goals, avoid=()):
        """Walks until the hero stands on one of the goal cells (of the current map)."""
        avoid = set(avoid)
        for attempt in range(300):
            g = self.now()
            if not self.idle:
                self.fight(g)
                self.patch_up()
                continue
            m, x, y = g.cell()
            if (x, y) in goals:
                return g
            route = self.world.path(m, (x, y), goals, avoid)
            if route is None:
                raise SystemExit(f"no way from {m} {(x, y)} to {sorted(goals)[:3]}")
            route = route[:80]
            trial = list(self.lines)
            marks = []
            for d in route:
                trial += [f"key {d}", "state st"]
                marks.append(len(trial))
            states, idle = self.run(trial)
            base = len([l for l in self.lines if l == "state st"])
            pos, bad = (m, x, y), None
            for i, d in enumerate(route):
                s = states[base + i]
                dx, dy = DIRS[d]
                want = (pos[0], pos[1] + dx, pos[2] + dy)
                if s is None or s.cell() != want:
                    bad = i
                    break
                pos = want
            if bad is None:
                self.lines = trial
                continue
            # a battle began on the step before, or someone stood in the way
            if bad > 0:
                self.lines = trial[:marks[bad - 1]]
            self.now()
            if self.idle:
                s = states[base + bad]
                if s is not None and s.cell() == pos:
                    dx, dy = DIRS[route[bad]]
                    avoid = {(pos[1] + dx, pos[2] + dy)}
                self.lines.append("wait 400")
        raise SystemExit("walking got nowhere")

    def next_to(self, m, x, y):
        return [(x + dx, y + dy) for dx, dy in DIRS.values()
                if self.world.standable(m, x + dx, y + dy) and self.world.obj(m, x + dx, y + dy) == 0]

    def face(self, target):
        """Turns towards the adjacent target cell (pressing towards a taken cell turns only)."""
        g = self.now()
        m, x, y = g.cell()
        for d, (dx, dy) in DIRS.items():
            if (x + dx, y + dy) == target:
                self.keys(d)
                s = self.now()
                if s.cell() != g.cell():
                    raise SystemExit(f"turning towards {target} moved the hero")
                if not self.idle:
                    self.fight(s)
                    self.keys(d)
                    self.now()
                return
        raise SystemExit(f"{target} is not next to {(x, y)}")

    def approach(self, target, avoid=()):
        g = self.now()
        m = g.cell()[0]
        self.walk_to(set(self.next_to(m, *target)), avoid)
        self.face(target)

    # ---------------------------------------------------------------- actions
    def talk(self, code, ident, pages=None):
        m = self.now().cell()[0]
        self.approach(self.world.npc(m, code))
        self.keys("F1")
        self.keys(*["Enter"] * (pages if pages is not None else self.waits(ident)))
        g = self.now()
        if code in (68, 80, 121):   # joined the party: gone from every map
            self.world.gone.add(code)
        self.log(f"talked to {code}")
        return g

    def search(self, target):
        self.approach(target)
        self.keys("F2")
        self.lines.append("wait 2500")
        return self.now()

    def enter(self, code):
        m = self.now().cell()[0]
        self.search(self.world.find(m, code))
        g = self.now()
        self.log(f"entered map {g.map}")
        return g

    def leave(self):
        """Out by the exit beside the cell a place is entered on (a town's gate)."""
        m = self.now().cell()[0]
        self.search(next((33 + dx, 58 + dy) for dx, dy in ((-1, 0), (0, 1), (1, 0), (0, -1))
                         if self.world.obj(m, 33 + dx, 58 + dy) == 24))
        g = self.now()
        self.log(f"left for map {g.map}")
        return g

    def slot_of(self, kind):
        for i, (k, name, count) in enumerate(self.now().inventory()):
            if k == kind:
                return i
        raise SystemExit(f"no item of kind {kind}")

    def use(self, kind, target, ident, extra=()):
        m = self.now().cell()[0]
        if isinstance(target, int):
            target = self.world.npc(m, target) if target >= 62 else self.world.find(m, target)
        self.approach(target)
        slot = self.slot_of(kind)
        self.keys("F3", *["Down"] * slot, "Enter")
        self.keys(*["Enter"] * self.waits(ident))
        self.keys(*extra)
        self.lines.append("wait 2500")
        g = self.now()
        self.log(f"used kind {kind}: map {g.map} {g.cell()}")
        return g

    def treasure(self, code):
        m = self.now().cell()[0]
        self.approach(self.world.find(m, code))
        self.keys("F2", "Enter")
        self.log(f"searched treasure {code}")
        return self.now()

    def inn(self):
        m = self.now().cell()[0]
        self.approach(self.world.npc(m, 116))
        self.keys("F1", "Enter", "Enter")
        self.lines.append("wait 1500")
        g = self.now()
        if any(g.hero(h)["status"] != 0 for h in range(g.party)):
            # the night turns poison into a faint; a second night wakes the fainted
            self.keys("F1", "Enter", "Enter")
            self.lines.append("wait 1500")
            g = self.now()
        self.log("rested: " + ", ".join(f"{g.hero(h)['name']} {g.hero(h)['hp']}/{g.hero(h)['hpMax']}" for h in range(g.party)))
        return g

    def train(self, attribute_for):
        """At the training hall: every hero with ten or more experience turns it into the
        attribute attribute_for(hero index) (a row 0..5 of the hall's menu)."""
        m = self.now().cell()[0]
        self.approach(self.world.npc(m, 118))
        for h in range(self.now().party):
            if self.now().hero(h)["exp"] < 10:
                continue
            self.keys("F1", *["Down"] * h, "Enter", *["Down"] * attribute_for(h), "Enter", "Enter")
            self.lines.append("wait 500")
        g = self.now()
        self.log("trained: " + ", ".join(f"{g.hero(h)['name']} exp {g.hero(h)['exp']}" for h in range(g.party)))

    def equip(self, hero, kind_row, bag, name):
        """Puts on the piece of that name from its stock (the list bag of the state)."""
        g = self.now()
        layout = WEAPON if bag == "weaponBag" else ARMOUR
        for q, rec in enumerate(g.bag(bag)):
            if get(rec, "kind", layout) != 0 and get(rec, "name", layout).decode("cp949") == name:
                self.keys("F6", *["Down"] * hero, "Enter", *["Down"] * kind_row, "Enter", *["Down"] * q, "Enter")
                self.lines.append("wait 300")
                self.now()
                self.log(f"equipped {name} on hero {hero}")
                return
        raise SystemExit(f"no {name} to put on")

    def buy_equipment(self, row, bag_full_extra=()):
        m = self.now().cell()[0]
        self.approach(self.world.npc(m, 117))
        self.keys("F1", "Enter", *["Down"] * row, "Enter", "Enter")
        self.lines.append("wait 1000")
        return self.now()

    # ---------------------------------------------------------------- shops, gear, lessons
    # a kind of gear: its row in the gear menu and the party's stock of it (a hero wears
    # it as the field of the same name)
    BAGS = {"weapon": (0, "weaponBag"), "armour": (1, "armourBag"), "shield": (2, "shieldBag"),
            "hat": (3, "hatBag"), "shoes": (4, "shoesBag")}

    def buy(self, keeper, row, price, what, keep=60):
        """One purchase from the keeper's stock (one a visit), if the party can pay for it
        and still keep some money for the inn."""
        g = self.now()
        if g.money < price + keep:
            self.log(f"cannot afford {what} ({price} of {g.money} 냥)")
            return False
        m = g.cell()[0]
        self.approach(self.world.npc(m, keeper))
        self.keys("F1", "Enter", *["Down"] * row, "Enter", "Enter")
        self.lines.append("wait 1000")
        s = self.now()
        if s.money != g.money - price:
            raise SystemExit(f"buying {what} at {keeper}: money {g.money} -> {s.money}, not -{price}")
        self.log(f"bought {what} for {price} 냥 ({s.money} left)")
        return True

    def wear(self, hero, kind, name, optional=False):
        """Puts on the piece of that name from its stock; it must then be worn. An optional
        piece that the party does not have is left alone."""
        row, bag = self.BAGS[kind]
        layout = WEAPON if kind == "weapon" else ARMOUR
        names = [get(r, "name", layout).decode("cp949", "replace") for r in self.now().bag(bag)
                 if get(r, "kind", layout)]
        if optional and name not in names:
            return
        self.equip(hero, row, bag, name)
        worn = get(self.now().blob, f"heroes[{hero}].{kind}.name").decode("cp949", "replace")
        if worn != name:
            raise SystemExit(f"hero {hero} could not put on {name} (wears {worn}; too heavy?)")

    def learn(self, hero, bag, name):
        """Hero learns the spell of that name from the party's stock (attack or support)."""
        g = self.now()
        names = spell_names(g.bag({"attack": "attackSpellBag", "support": "defenceSpellBag"}[bag]),
                            ATTACK if bag == "attack" else DEFENCE)
        q = names.index(name)
        self.keys("F5", *["Down"] * hero, "Enter", *["Down"] * q, "Enter")
        self.lines.append("wait 300")
        s = self.now()
        if name not in self.spells(s, hero, bag):
            raise SystemExit(f"hero {hero} did not learn {name}")
        self.log(f"hero {hero} learned {name}; 도력 {g.hero(hero)['mp']} -> {s.hero(hero)['mp']}")

    def spells(self, g, hero, bag):
        """Names of the hero's learned spells of a list, by slot."""
        name, layout = {"attack": ("attackSpells", ATTACK), "support": ("defenceSpells", DEFENCE),
                        "skill": ("skills", SKILL)}[bag]
        return spell_names(g.bag(f"heroes[{hero}].{name}"), layout)

    # ---------------------------------------------------------------- the final battle
    CELLS = [(2, 0), (2, 1), (3, 0), (3, 1)]
    FOE = (1, 0)     # the one final foe stands in slot 0 and never needs to step

    def aim(self, hero):
        col, row = self.CELLS[hero]
        return ["Left"] * (col - self.FOE[0]) + ["Up"] * (row - self.FOE[1]) + ["Enter"]

    def final_battle(self, heal, spell, move, food):
        """Fights the final foe turn by turn as a careful player would: the monk heals whoever
        is low with the spell named heal, the sorcerer casts spell, the huntress uses the
        special move move, anyone else strikes, and when someone is very low and no heal is
        at hand the acting hero feeds them the item named food. Every action is checked on
        the state it leaves."""
        g = self.now()
        actor, acted, used = None, set(), {"spell": 0, "heal": 0, "item": 0, "move": 0, "blow": 0, "pass": 0}
        for step in range(120):
            able = [h for h in range(g.party) if g.hero(h)["hp"] > 0 and g.hero(h)["status"] != 2]
            later = [h for h in able if actor is not None and h > actor and h not in acted]
            if later:
                actor = later[0]
            else:
                actor, acted = able[0], set()
            keys, kind = self.final_action(g, actor, heal, spell, move, food)
            self.keys(*keys)
            s = self.now()
            if s.blob == g.blob and kind in ("blow", "move"):
                # the foe fell before this hero's turn: the cursor found nobody, the same
                # hero's menu is back, and the rest of the party passes
                self.keys("Esc")
                s = self.now()
                kind = "pass"
            elif s.blob == g.blob:
                raise SystemExit(f"final battle: hero {actor}'s {kind} ({keys}) changed nothing")
            if s.money != g.money:
                used[kind] += 1
                self.log("final battle won: " + ", ".join(f"{k} {v}" for k, v in used.items()) + "; "
                         + ", ".join(f"{s.hero(h)['name']} {s.hero(h)['hp']}/{s.hero(h)['hpMax']}" for h in range(s.party)))
                return s
            used[kind] += 1
            acted.add(actor)
            g = s
        raise SystemExit("the final battle would not end")

    def final_action(self, g, h, heal, spell, move, food):
        heroes = [g.hero(i) for i in range(g.party)]
        low = [i for i, x in enumerate(heroes) if 0 < x["hp"] < x["hpMax"] * 0.45]
        worst = min(low, key=lambda i: heroes[i]["hp"] / heroes[i]["hpMax"]) if low else None
        me = heroes[h]
        supports = self.spells(g, h, "support")
        if worst is not None and heal in supports and me["mp"] >= 8:
            return ["Down"] * 4 + ["Enter"] + ["Down"] * supports.index(heal) + ["Enter"] + ["Down"] * worst + ["Enter"], "heal"
        caster = next((i for i in range(g.party) if heal in self.spells(g, i, "support")), None)
        can_heal = caster is not None and heroes[caster]["hp"] > 0 and heroes[caster]["status"] != 2 and heroes[caster]["mp"] >= 8
        if worst is not None and (not can_heal or heroes[worst]["hp"] < heroes[worst]["hpMax"] * 0.25):
            slot = next((i for i, (k, name, count) in enumerate(g.inventory()) if name == food), None)
            if slot is not None:
                return ["Down"] * 5 + ["Enter"] + ["Down"] * slot + ["Enter"] + ["Down"] * worst + ["Enter"], "item"
        attacks = self.spells(g, h, "attack")
        if spell in attacks and me["mp"] >= 20:
            return ["Down"] * 2 + ["Enter"] + ["Down"] * attacks.index(spell) + ["Enter"], "spell"
        skills = self.spells(g, h, "skill")
        if move in skills:
            return ["Down"] * 3 + ["Enter"] + ["Down"] * skills.index(move) + ["Enter"] + self.aim(h), "move"
        return ["Enter"] + self.aim(h), "blow"

    def ferry(self, code):
        self.talk(code, {92: "037", 93: "038", 94: "039"}[code], pages=2 if code == 92 else 1)

    def save(self):
        with open(self.out, "w") as f:
            f.write("# The recorded playthrough of the free content pack: a new game to the ending.\n")
            f.write("# Written by tools/plan_playthrough.py; regenerate it when the content changes.\n")
            f.write("\n".join(self.lines) + "\n")


def spell_names(records, layout):
    """The names of a list of spells or special moves, None for an empty slot (kind 0)."""
    return [get(r, "name", layout).decode("cp949", "replace") if get(r, "kind", layout) else None
            for r in records]


def retried(p, stretch, what):
    """A stretch of the route that may cost the party its life (the fights on the way depend
    on the random numbers drawn before them, which the villagers' wandering draws as time
    passes): if the party falls, it is tried again after a longer rest where it began."""
    base = list(p.lines)
    for pause in range(0, 5000, 250):
        p.lines = base + ([f"wait {pause}", "state st"] if pause else [])
        p.cache = None
        try:
            stretch()
            return
        except SystemExit as fell:
            p.log(f"{what} failed ({fell}); again after {pause + 250} ms")
    raise SystemExit(f"{what} could not be done")


def route(p):
    """The way through the story."""
    def town(code, train=True):
        p.enter(code)
        p.inn()
        if train:
            p.train(lambda h: 4 if h == 0 else 5)

    # 바깥성: the grandfather's letter
    p.talk(63, "006")
    p.leave()
    # 감자골: the pouch, 연화, and the letter for the bell, the iron sword and money
    p.enter(9)
    p.talk(74, "048")
    p.talk(68, "010")
    p.use(25, 111, "057")
    p.wear(0, "weapon", "무쇠검")
    if p.buy(117, 3, 30, "모자"):
        p.wear(0, "hat", "모자")
    p.inn()
    p.leave()
    # the standing stone and the old shrine: 모루, sealed in the way in, then the star iron
    p.use(26, 7, "119")
    p.talk(80, "023")
    p.talk(77, "052")
    p.treasure(31)
    p.use(31, 30, "120")
    p.use(27, (33, 59), "119")
    # 한양: the old master sends the party for the mountain spirit's token
    town(13)
    if p.buy(117, 4, 370, "동방패"):
        p.wear(0, "shield", "동방패")
    if p.buy(117, 3, 550, "철투구"):
        p.wear(0, "hat", "철투구")
    p.talk(70, "015")
    p.leave()
    # over the great river: the smith at 장사곶, then 무당골 and the spirit peak
    p.talk(94, "039")
    town(10)
    p.use(28, 107, "070", extra=("Enter",))
    if p.buy(117, 2, 150, "사슬연갑"):
        p.wear(2, "armour", "사슬연갑")
    p.leave()
    town(17, train=False)
    p.talk(89, "033")
    p.talk(112, "074")
    p.wear(1, "armour", "신선옷")
    p.leave()
    p.talk(93, "038")
    # 똑똑해마을: 별이 joins
    town(12)
    p.talk(121, "065")
    if p.buy(119, 2, 200, "많이나아"):
        p.learn(1, "support", "많이나아")
    if p.buy(117, 1, 250, "몽둥이"):
        p.wear(1, "weapon", "몽둥이")
    p.leave()
    # back to 한양 with the token
    town(13)
    p.use(30, 70, "016")
    p.leave()
    # the red cave, north-west of 펄퍼덕마을, and back to its inn
    town(14)
    if p.buy(117, 2, 530, "철연갑"):
        p.wear(0, "armour", "철연갑")

    def red_cave():
        p.leave()
        p.enter(21)
        p.treasure(35)
        p.use(35, 34, "123")
        p.leave()
        town(14, train=False)
    retried(p, red_cave, "the red cave")
    p.leave()
    # 냠냠마을: the cook's winged shoes and the money of the cave spent; then the blue cave,
    # south-east of it, and back to its inn
    town(15)
    p.talk(95, "041")
    if p.buy(117, 2, 890, "철갑주"):
        p.wear(0, "armour", "철갑주")
        p.wear(3, "armour", "철연갑", optional=True)

    def blue_cave():
        p.leave()
        p.enter(22)
        p.treasure(37)
        p.use(37, 36, "124")
        p.leave()
        town(15, train=False)
    retried(p, blue_cave, "the blue cave")
    if p.buy(117, 3, 300, "동투구"):
        p.wear(2, "hat", "철투구")
    for _ in range(2):
        p.buy(120, 0, 200, "두루환")

    # the yellow tower: over the wall past the stone guardians and back
    def yellow_tower():
        p.leave()
        p.enter(23)
        p.treasure(39)
        p.use(29, 114, "043")
        p.use(39, 38, "125")
        p.use(29, 115, "043")
        p.leave()
        # the hand-over in 한양
        town(13)
    retried(p, yellow_tower, "the yellow tower")
    p.talk(70, "017")
    p.wear(0, "weapon", "해돋이검")
    if p.buy(119, 0, 800, "얼어죽겠다"):
        p.learn(2, "attack", "얼어죽겠다")
    if p.buy(117, 0, 1000, "맥궁"):
        p.wear(3, "weapon", "맥궁")
    p.leave()
    # 쩌업마을's boatman takes the party to the dark cloud castle
    town(16)
    if p.buy(117, 4, 900, "어린투구"):
        p.wear(0, "hat", "어린투구")
    if p.buy(117, 3, 570, "군화"):
        p.wear(3, "shoes", "군화")
    # The castle's fights and the final battle depend on the random numbers drawn before
    # them (the villagers' wandering draws them as time passes): if the party falls, the
    # last stretch is tried again after a longer rest in the village.
    base = list(p.lines)
    for pause in range(0, 5000, 250):
        p.lines = base + ([f"wait {pause}", "state st"] if pause else [])
        p.cache = None
        try:
            p.talk(96, "058")
            p.talk(113, "128", pages=1)
            p.final_battle(heal="많이나아", spell="얼어죽겠다", move="멀리쏘기", food="두루환")
            break
        except SystemExit as fell:
            p.log(f"the last stretch failed ({fell}); again after {pause + 250} ms in the village")
    else:
        raise SystemExit("the final battle could not be won")
    # the ending: four pages, a key each
    p.keys("Enter")
    p.now()
    p.keys("Enter", "Enter", "Enter")
    p.lines.append("wait 2000")


def trace_pace(trace_text):
    """The pace of a run from its trace: the frames presented and the clock of its last event."""
    lines = trace_text.splitlines()
    presents = sum(1 for line in lines if line.endswith(" present"))
    last = lines[-1].split(" ", 1)[0] if lines else "0"
    return f"presents {presents}\nlast {last}\n"


def write_reference(headless, data, script):
    """Replays the script as the test does and keeps the last state it dumps
    and the pace of its trace."""
    work = tempfile.mkdtemp(prefix="reference_", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        subprocess.run([os.path.abspath(headless), "--script", os.path.abspath(script), "--data", os.path.abspath(data),
                        "--trace", "trace.txt"],
                       cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
        with open(os.path.join(work, "st"), "rb") as f:
            state = f.read()
        with open(os.path.join(work, "trace.txt"), encoding="utf-8") as f:
            pace = trace_pace(f.read())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    pace_file = os.path.join(os.path.dirname(os.path.abspath(script)), "trace-pace.txt")
    with open(pace_file, "w", encoding="utf-8") as f:
        f.write("# the recorded playthrough's pace (tools/plan_playthrough.py): frames presented and\n"
                "# the clock of the trace's last event; a pass more or less anywhere moves them\n" + pace)
    out = os.path.join(os.path.dirname(os.path.abspath(script)), "final-state.txt")
    text = inspect_save.to_text(state).replace(
        "# a save file,", "# the state the recorded playthrough ends in (tools/plan_playthrough.py);", 1)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"reference written: {out} (money {get(state, 'money')}, flags "
          + "".join(str(b) for b in record(state, "eventFlags")) + ")")


def main():
    parser = toolargs.Parser(__doc__)
    parser.add_argument("--reference", action="store_true",
                        help="only replay KEYS and rewrite the reference state beside it")
    toolargs.add_headless(parser)
    toolargs.add_data_dir(parser)
    parser.add_argument("keys", metavar="KEYS", help="the key script to write (or, with --reference, to replay)")
    args = parser.parse_args()
    if args.reference:
        if not os.path.isfile(args.keys):
            parser.error(f"argument KEYS: {args.keys} is not a file")
        write_reference(args.headless, args.data, args.keys)
        return
    p = Planner(args.headless, args.data, args.keys)
    try:
        route(p)
        done = True
    finally:
        p.save()
        shutil.rmtree(p.tmp, ignore_errors=True)
        print(f"{len(p.lines)} lines, {p.runs} runs")
    if done:
        write_reference(args.headless, args.data, args.keys)


if __name__ == "__main__":
    main()
