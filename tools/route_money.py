"""What the recorded route earns against what is worth buying, stage by stage: a part of
the balance table (tools/balance.py writes it into docs/balance.md and holds the pack to
it with --check).

Worth buying, at a stage: in the towns the route walks into during the stage, for each
hero of the party as it leaves the stage, the strongest weapon of a class the hero's job
wields that beats the one in hand, and for each kind of armour (hat, shoes, shield, body)
the strongest piece that beats the one worn (no shield beside a two-handed weapon). The
sum of their prices is what the stage offers; the money column says what the route had.
"""
import os

import check_content
from check_content import JOB_CLASSES
from inspect_save import ARMOUR, WEAPON, get, records, text

TOWNS = range(9, 19)
UNSPENT = 1 / 3          # at most this share of what the route earns may be left at its end
SLOTS = [("hat", range(0, 6)), ("shoes", range(6, 11)), ("shield", range(11, 15)), ("body", range(15, 25))]
TWO_HANDED = {3, 5}


def table(data, name, layout):
    """Every record of a data table (awepon.dta: WEAPON, dwepon.dta: ARMOUR)."""
    with open(os.path.join(data, name), "rb") as f:
        return records(f.read(), layout)


def slot_of(index):
    return next((name for name, r in SLOTS if index in r), None)


def worth_buying(blob, towns, data):
    """[(hero, piece, price)] the towns' shops offer the party of state blob."""
    weapons, armour = table(data, "awepon.dta", WEAPON), table(data, "dwepon.dta", ARMOUR)
    armour_index = {text(r, "name", ARMOUR): i for i, r in enumerate(armour)}
    # the shops' stocks are the engine's (check_content.use_rules), read when this runs
    stock = [(price, bag, n) for m, _, price, bag, n in check_content.EQUIPMENT if m in towns]
    out = []
    for i in range(get(blob, "partySize")):
        hero = f"heroes[{i}]"
        name, job = text(blob, hero + ".name"), get(blob, hero + ".job")
        held_class, held_power = get(blob, hero + ".weapon.kind"), get(blob, hero + ".weapon.power")
        worn = {}
        for piece in ("armour", "shield", "hat", "shoes"):
            if get(blob, f"{hero}.{piece}.kind"):
                index = armour_index.get(text(blob, f"{hero}.{piece}.name"))
                if index is not None and slot_of(index):
                    worn[slot_of(index)] = get(blob, f"{hero}.{piece}.power")
        best = {}
        for price, bag, n in stock:
            if bag == "w":
                r = weapons[n]
                power = get(r, "power", WEAPON)
                if get(r, "kind", WEAPON) not in JOB_CLASSES.get(job, ()) or power <= held_power:
                    continue
                key, piece = "weapon", text(r, "name", WEAPON)
            else:
                slot = slot_of(n)
                if slot is None or (slot == "shield" and held_class in TWO_HANDED):
                    continue
                power = get(armour[n], "power", ARMOUR)
                if power <= worn.get(slot, 0):
                    continue
                key, piece = slot, text(armour[n], "name", ARMOUR)
            if key not in best or power > best[key][0]:
                best[key] = (power, piece, price)
        out += [(name, piece, price) for _, piece, price in best.values()]
    return out


def route_money(states, stage_of):
    """Per stage: money earned there (fights and gifts), spent, and the towns walked into;
    and the route's totals."""
    per, current = {}, None
    earned = spent = 0
    for a, b in zip(states, states[1:]):
        ma, mb = get(a, "money"), get(b, "money")
        if get(a, "mapNumber") in stage_of:
            current = stage_of[get(a, "mapNumber")]
        if current is None:
            continue
        s = per.setdefault(current, {"earned": 0, "spent": 0, "towns": set(), "last": b})
        if mb > ma:
            s["earned"] += mb - ma
            earned += mb - ma
        elif mb < ma:
            s["spent"] += ma - mb
            spent += ma - mb
        if get(b, "mapNumber") in TOWNS:
            s["towns"].add(get(b, "mapNumber"))
        s["last"] = b
    return per, earned, spent


def section(states, data, stages):
    """The table's lines."""
    stage_of = {m: name for name, maps in stages for m in maps}
    per, earned, spent = route_money(states, stage_of)
    start, end = get(states[0], "money"), get(states[-1], "money")
    out = ["", "What the route earns against what is worth buying, stage by stage (the money of every "
           "fight and gift from the stage's first fight to the next stage's; worth buying: the pieces "
           "the shops of the towns the route walks into then offer that beat what a hero has, one a "
           "hero and kind, as the party leaves the stage):", "",
           "| stage | earned | spent | worth buying there | what |", "|---|---|---|---|---|"]
    for name, _ in stages:
        s = per.get(name)
        if not s:
            continue
        offers = worth_buying(s["last"], s["towns"], data)
        what = ", ".join(f"{piece} for {hero} ({price})" for hero, piece, price in offers) or "-"
        out.append(f"| {name} | {s['earned']} 냥 | {s['spent']} 냥 | {sum(p for _, _, p in offers)} 냥 | {what} |")
    out += ["", f"The route starts with {start} 냥, earns {earned} 냥 and spends {spent} 냥; it ends with "
                f"{end} 냥, {100 * end / max(1, start + earned):.0f}% of all it had."]
    return out


def problems(states):
    start, end = get(states[0], "money"), get(states[-1], "money")
    gained = start + sum(max(0, get(b, "money") - get(a, "money")) for a, b in zip(states, states[1:]))
    if end > UNSPENT * gained:
        return [f"the route ends with {end} of the {gained} 냥 it had: more than a third of what it earns "
                f"is never worth spending"]
    return []
