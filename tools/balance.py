#!/usr/bin/env python3
"""What the fights of the free content pack cost, stage by stage of the recorded route.

  balance.py HEADLESS DATA_DIR KEYS [OUT.md]
  balance.py --check HEADLESS DATA_DIR KEYS

Replays the recorded playthrough (KEYS, tests/playthrough/playthrough.keys) once, keeping
every state it dumps, and cuts it into the stages of the story by the maps where it fights
(the encounter groups of the battle rules). For each stage it takes the party as the route
brings it there (heroes, stats, gear, spells, items) and has the engine fight many battles
against each foe of the stage (HEADLESS --fight: the game's own battle code over the pack's
enemy.dta, its own random numbers, the heroes' orders from its chooser). It prints, per stage, the hit points a fight takes from that
party, and the money the stage's fights brought on the route against what the route spent
there and on what. The final battle is played twice: with plain blows only, and with the
heals, spells, special moves and items the party has.

Written as a Markdown table to OUT.md (docs/balance.md) or to the standard output. With
--check it holds the pack to what the table is for and exits 1 naming what fails: a fresh
hero lives through the start but loses hit points there; the party the route brings to each
stage loses some of its hit points in an average fight there and seldom falls; the final
battle is lost with plain blows and won with heals and spells.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import check_content
import route_money
from inspect_save import ENEMY, HERO as HERO_RECORD, STATE, get, nth_record, put, record  # noqa: E402
import toolargs  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "content"))
from _pack import read_table  # noqa: E402

ENEMY_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "tables", "enemies.txt")

SIDE = 67
RUNS = 400
# the encounter table of the battle rules: map -> enemy types, all equally likely;
# the engine's own (ravmel-headless --rules), read by load_rules
ENCOUNTERS = {}
# the engine that fights the battles (ravmel-headless --fight): the program and the data
ENGINE = [None, None]
# the stages of the story, in the order the route meets them: (name, maps)
STAGES = [("감자골 road, region 5", [5]), ("옛사당, map 8", [8]),
          ("한양 to 무당골, regions 4 6 7", [4, 6, 7]), ("the north, regions 0..3", [0, 1, 2, 3]),
          ("caves and tower, maps 22..24", [22, 23, 24]), ("먹구름성, map 25", [25])]
TOWNS = {9: "바깥성", 10: "감자골", 11: "장사곶", 12: "많이알아마을", 13: "똑똑해마을", 14: "한양",
         15: "펄퍼덕마을", 16: "냠냠마을", 17: "쩌업마을", 18: "무당골"}
FINAL = 22


def name_of(blob, field, layout):
    return get(blob, field, layout).decode("cp949", "replace")


def filled(blob, prefix, layout, count):
    """The names of the entries of a list of records whose kind is not 0."""
    return [f"{prefix}[{i}]" for i in range(count) if get(blob, f"{prefix}[{i}].kind", layout) != 0]


class Hero:
    """What the table says of one HeroRecord, and the names of what it holds."""

    def __init__(self, b):
        def at(field):
            return get(b, field, HERO_RECORD)
        self.name = name_of(b, "name", HERO_RECORD)
        self.hp, self.hpMax = at("hp"), at("hpMax")
        self.weapon = name_of(b, "weapon.name", HERO_RECORD)
        self.defence = at("defence") + sum(at(f"{piece}.power") for piece in ("armour", "shield", "hat", "shoes"))
        self.gear = [name_of(b, f"{piece}.name", HERO_RECORD) for piece in ("weapon", "armour", "shield", "hat", "shoes")
                     if at(f"{piece}.kind") != 0]
        self.learnt = [name_of(b, f"{s}.name", HERO_RECORD) for s in filled(b, "attackSpells", HERO_RECORD, 10)
                       + filled(b, "defenceSpells", HERO_RECORD, 10) + filled(b, "skills", HERO_RECORD, 5)]


class Party:
    def __init__(self, blob):
        self.blob = blob
        self.map, self.money, self.size = get(blob, "mapNumber") & 0xFF, get(blob, "money"), get(blob, "partySize") & 0xFF
        self.heroes = [Hero(record(blob, f"heroes[{i}]")) for i in range(self.size)]

    def owned(self):
        """Every name of gear, spell, move and item the party holds, worn or not."""
        names = set()
        for h in self.heroes:
            names |= set(h.gear) | set(h.learnt)
        for bag in ("attackSpellBag", "defenceSpellBag", "skillBag", "weaponBag", "armourBag", "shieldBag",
                    "hatBag", "shoesBag"):
            names |= {name_of(self.blob, f"{s}.name", STATE) for s in filled(self.blob, bag, STATE, 10)}
        return names


def enemies_of(data):
    blob = open(os.path.join(data, "enemy.dta"), "rb").read()
    out = {}
    for t in range(23):
        r = nth_record(blob, ENEMY, t)
        out[t] = {field: get(r, field, ENEMY) for field in ("hp", "attack", "defence", "reach")}
    # enemy.dta holds no names: they are the free pack's, from the table it is built from
    names = {int(r["no"]): r["name"] for r in read_table(ENEMY_TABLE)} if os.path.exists(ENEMY_TABLE) else {}
    for t in out:
        out[t]["name"] = names.get(t, f"foe {t}")
    return out


# ---------------------------------------------------------------- the battles, fought by the engine
def scratch_dir():
    """Memory where there is some: the replay writes thousands of small files."""
    return "/dev/shm" if os.path.isdir("/dev/shm") else None


def at_full_health(blob):
    """The state with every hero of the party healed and awake, as after an inn."""
    out = bytearray(blob)
    for i in range(get(blob, "partySize") & 0xFF):
        put(out, f"heroes[{i}].hp", get(blob, f"heroes[{i}].hpMax"))
        put(out, f"heroes[{i}].status", 0)
    return bytes(out)


def engine_battles(party, kind, count, runs, seed, full):
    """The game's own battles (ravmel-headless --fight): the party of the state against
    `count` foes of type `kind`, one dict per battle (end, rounds, hpLost)."""
    headless, data = ENGINE
    with tempfile.NamedTemporaryFile(prefix="balance_", suffix=".state", dir=scratch_dir()) as state:
        state.write(party.blob if not getattr(party, "fresh", True) else at_full_health(party.blob))
        state.flush()
        run = subprocess.run([headless, "--data", data, "--fight", state.name, "--foe", str(kind),
                              "--count", str(count), "--runs", str(runs), "--seed", str(seed),
                              "--play", "full" if full else "plain"],
                             capture_output=True, text=True)
    if run.returncode != 0:
        toolargs.fail(f"balance: {headless} --fight failed: {run.stderr.strip() or run.returncode}")
    return [json.loads(line) for line in run.stdout.splitlines()]


def fights(party, kinds, full=False, counts=(1, 2, 3, 4)):
    """Mean and worst-tenth hit points lost per fight, and the share of fights lost (a
    fight still undecided after the engine's round limit counts as lost)."""
    lost, falls = [], 0
    for t in kinds:
        for c in counts:
            for b in engine_battles(party, t, c, RUNS // len(counts), seed=100 * t + c, full=full):
                lost.append(b["hpLost"])
                falls += b["end"] != "won"
    lost.sort()
    return sum(lost) / len(lost), lost[int(len(lost) * 0.9)], falls / len(lost)


# ---------------------------------------------------------------- the recorded route
def replay(headless, data, script):
    """Every state the recorded run dumps, in order."""
    work = tempfile.mkdtemp(prefix="balance_", dir=scratch_dir())
    try:
        lines, n = [], 0
        for l in open(script).read().splitlines():
            if l == "state st":
                l = f"state {work}/{n:05d}"
                n += 1
            lines.append(l)
        path = os.path.join(work, "script.txt")
        open(path, "w").write("\n".join(lines) + "\n")
        subprocess.run([os.path.abspath(headless), "--script", path, "--data", os.path.abspath(data)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
        return [open(os.path.join(work, f"{i:05d}"), "rb").read() for i in range(n)
                if os.path.exists(os.path.join(work, f"{i:05d}"))]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def route_stages(states):
    """Per stage: the party at its first and last fight, the fights and the money they
    brought, and what was spent in the towns until the next stage began."""
    out = {name: {"fights": 0, "earned": 0, "spent": 0, "first": None, "last": None, "bought": set(),
                  "towns": set()} for name, _ in STAGES}
    stage_of = {m: name for name, maps in STAGES for m in maps}
    current = None
    for a, b in zip(states, states[1:]):
        pa, pb = Party(a), Party(b)
        if pb.money > pa.money and pa.map in stage_of and pa.map == pb.map:
            current = stage_of[pa.map]
            s = out[current]
            s["fights"] += 1
            s["earned"] += pb.money - pa.money
            s["first"] = s["first"] or pa
            s["last"] = pb
        elif current and pb.money < pa.money:
            out[current]["spent"] += pa.money - pb.money
            out[current]["towns"].add(TOWNS.get(pa.map, f"map {pa.map}"))
        if current and pb.money < pa.money:
            out[current]["bought"] |= pb.owned() - pa.owned()
    return out


def party_line(p):
    return ", ".join(f"{h.name} {h.hpMax} hp, {h.weapon}, defence {h.defence}" for h in p.heroes)


def ended(blob):
    """The final foe is beaten (the ending's flag)."""
    return get(blob, "eventFlags[30]") != 0


def place_of(blob):
    return tuple(get(blob, name) for name in ("mapNumber", "posX", "posY"))


def final_start(states):
    """The party as it walks up to the final foe: the last state before the battle began
    (the hero's place then stays put until the ending), with its wounds and spent 도력."""
    end = next((i for i, b in enumerate(states) if ended(b)), None)
    if end is None:
        return None
    at = end - 1
    place = place_of(states[at])
    while at > 0 and place_of(states[at - 1]) == place:
        at -= 1
    p = Party(states[max(0, at - 1)])
    p.fresh = False
    return p


def fresh_start(states):
    """바우 alone with what a new game gives him."""
    blob = bytearray(states[0])
    put(blob, "partySize", 1)
    return Party(bytes(blob))


def load_rules(headless, data):
    """The engine's tables: the encounters here, the shops' stocks for route_money."""
    ENGINE[:] = [headless, data]
    run = subprocess.run([headless, "--data", data, "--rules"], capture_output=True, check=True)
    rules = json.loads(run.stdout)
    check_content.use_rules(rules)
    ENCOUNTERS.clear()
    ENCOUNTERS.update({int(m): types for m, types in rules["encounters"].items()})


def check(headless, data, script):
    """The balance the pack promises, proven on the recorded route's parties."""
    load_rules(headless, data)
    states = replay(headless, data, script)
    if not states:
        return ["the recorded run dumped no state"]
    problems = []
    alone = fresh_start(states)
    mean, worst, lost = fights(alone, ENCOUNTERS[5])
    if lost > 0 or mean < 0.05 * alone.heroes[0].hpMax:
        problems.append(f"region 5: a fresh {alone.heroes[0].name} loses {mean:.0f} hp a fight and falls in "
                        f"{100 * lost:.0f}% (must lose some and never fall)")
    stages = route_stages(states)
    for name, maps in STAGES[1:]:
        p = stages[name]["first"]
        if p is None:
            continue
        kinds = sorted({t for m in maps for t in ENCOUNTERS[m]})
        mean, worst, lost = fights(p, kinds)
        total = sum(h.hpMax for h in p.heroes)
        if mean < 0.02 * total or lost > 0.03:
            problems.append(f"{name}: the party the route brings loses {mean:.0f} of {total} hp a fight and "
                            f"falls in {100 * lost:.0f}% (must lose 2% or more and fall in 3% or less)")
    before = final_start(states)
    if before is None:
        problems.append("the recorded run never starts the final battle")
    else:
        plain = fights(before, [FINAL], counts=(1,))[2]
        full = fights(before, [FINAL], full=True, counts=(1,))[2]
        if plain < 0.9 or full > 0.2:
            problems.append(f"final battle: lost {100 * plain:.0f}% with plain blows (must be 90% or more), "
                            f"{100 * full:.0f}% with heals and spells (must be 20% or less)")
    return problems + route_money.problems(states)


def report(headless, data, script):
    load_rules(headless, data)
    foes = enemies_of(data)
    states = replay(headless, data, script)
    if not states:
        sys.exit("balance: the recorded run dumped no state")
    stages = route_stages(states)
    out = ["# What the fights cost: the balance of the free content pack", "",
           "Made by `tools/balance.py build/ravmel-headless build/data tests/playthrough/playthrough.keys "
           "docs/balance.md`: the recorded playthrough is replayed, and for each stage of the story the "
           "party as the route brings it there (at its first fight there, and at its last), at full health, fights "
           f"{RUNS} battles against every foe of the stage, one to four of them, by the game's battle rules "
           "(the engine's own battle code, `ravmel-headless --fight`) with plain blows, as the route's "
           "ordinary fights are fought. The money columns are the route's own: what its fights in the "
           "stage brought, and what it then spent in the towns, on what. Stages are the encounter groups "
           "of the battle rules; the route comes back through some of them later with a stronger party "
           "(the 'leaving' rows).", "",
           "| stage | party (as the route brings it) | foes | hp lost per fight: mean, worst tenth, "
           "share of the party's hp | fights lost | route's fights there | money they brought | "
           "spent in towns after them | on |",
           "|---|---|---|---|---|---|---|---|---|"]
    alone = fresh_start(states)
    mean, worst, lost = fights(alone, ENCOUNTERS[5])
    out.append(f"| the start, region 5 (a new game) | {party_line(alone)} | "
               f"{', '.join(foes[t]['name'] for t in ENCOUNTERS[5])} | {mean:.0f}, {worst}, "
               f"{100 * mean / alone.heroes[0].hpMax:.0f}% of {alone.heroes[0].hpMax} | {100 * lost:.0f}% | | | | |")
    for name, maps in STAGES:
        s = stages[name]
        kinds = sorted({t for m in maps for t in ENCOUNTERS[m]})
        foe_names = ", ".join(foes[t]["name"] for t in kinds)
        for when in ("first", "last"):
            p = s[when]
            if p is None:
                continue
            mean, worst, lost = fights(p, kinds)
            total = sum(h.hpMax for h in p.heroes)
            money = (f"{s['fights']} | {s['earned']} 냥 | {s['spent']} 냥 | {', '.join(sorted(s['bought'])) or '-'}"
                     if when == "first" else "| | |")
            out.append(f"| {name} ({'entering' if when == 'first' else 'leaving'}) | {party_line(p)} | {foe_names} | "
                       f"{mean:.0f}, {worst}, {100 * mean / total:.0f}% of {total} | {100 * lost:.0f}% | {money} |")
    final = next((Party(b) for a, b in zip(states, states[1:]) if ended(b) and not ended(a)), None)
    before = final_start(states)
    out.append("")
    if before:
        total = sum(h.hp for h in before.heroes)
        out.append(f"The final battle ({foes[FINAL]['name']}: {foes[FINAL]['hp']} hp, attack "
                   f"{foes[FINAL]['attack']}, defence {foes[FINAL]['defence']}) for the party the route brings "
                   f"({party_line(before)}; {total} hp as it walks up to the foe):")
        out.append("")
        out.append("| how the party fights | hp lost: mean, worst tenth | battles lost |")
        out.append("|---|---|---|")
        for label, full in (("plain blows only", False), ("heals, spells, special moves and items", True)):
            mean, worst, lost = fights(before, [FINAL], full=full, counts=(1,))
            out.append(f"| {label} | {mean:.0f}, {worst} | {100 * lost:.0f}% |")
        if final:
            out.append("")
            out.append("On the recorded route the party ends the final battle with "
                       + ", ".join(f"{h.name} {h.hp}/{h.hpMax}" for h in final.heroes)
                       + f" and {final.money} 냥.")
    out += route_money.section(states, data, STAGES)
    return "\n".join(out) + "\n"


def main():
    parser = toolargs.Parser(__doc__)
    parser.add_argument("--check", action="store_true",
                        help="hold the pack to what the table is for; exit 1 naming what fails")
    toolargs.add_headless(parser)
    toolargs.add_data_dir(parser)
    parser.add_argument("keys", metavar="KEYS", type=toolargs.existing_file,
                        help="the recorded route (tests/playthrough/playthrough.keys)")
    parser.add_argument("out", metavar="OUT.md", nargs="?", help="where the table goes (default: the standard output)")
    args = parser.parse_args()
    if args.check:
        if args.out:
            parser.error("--check writes no table")
        problems = check(args.headless, args.data, args.keys)
        for p in problems:
            print("balance: " + p)
        if problems:
            sys.exit(1)
        print("balance: every stage of the route costs the party something, the final battle needs heals and spells")
        return
    text = report(args.headless, args.data, args.keys)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
