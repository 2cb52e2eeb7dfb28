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
import struct

import check_content
from check_content import JOB_CLASSES

HERO = 616
TOWNS = range(9, 19)
UNSPENT = 1 / 3          # at most this share of what the route earns may be left at its end
SLOTS = [("hat", range(0, 6)), ("shoes", range(6, 11)), ("shield", range(11, 15)), ("body", range(15, 25))]
TWO_HANDED = {3, 5}


def s16(b, at):
    return struct.unpack_from("<h", b, at)[0]


def cstr(b):
    return b.split(b"\0", 1)[0].decode("cp949", "replace")


def records(data, name, size):
    blob = open(os.path.join(data, name), "rb").read()
    return [blob[i:i + size] for i in range(0, len(blob) - size + 1, size)]


def slot_of(index):
    return next((name for name, r in SLOTS if index in r), None)


def worth_buying(blob, towns, data):
    """[(hero, piece, price)] the towns' shops offer the party of state blob."""
    weapons, armour = records(data, "awepon.dta", 16), records(data, "dwepon.dta", 15)
    armour_index = {cstr(r[:10]): i for i, r in enumerate(armour)}
    # the shops' stocks are the engine's (check_content.use_rules), read when this runs
    stock = [(price, bag, record) for m, _, price, bag, record in check_content.EQUIPMENT if m in towns]
    out = []
    for i in range(blob[42]):
        h = blob[43 + i * HERO:43 + (i + 1) * HERO]
        name, job = cstr(h[2:12]), h[32]
        hand = h[35:51]
        held_class, held_power = hand[10], struct.unpack_from("<b", hand, 12)[0]
        worn = {}
        for at in (51, 66, 81, 96):
            if h[at + 10]:
                index = armour_index.get(cstr(h[at:at + 10]))
                if index is not None and slot_of(index):
                    worn[slot_of(index)] = struct.unpack_from("<b", h, at + 11)[0]
        best = {}
        for price, bag, record in stock:
            if bag == "w":
                r = weapons[record]
                if r[10] in JOB_CLASSES.get(job, ()) and struct.unpack_from("<b", r, 12)[0] > held_power:
                    key, power = "weapon", struct.unpack_from("<b", r, 12)[0]
                else:
                    continue
            else:
                slot = slot_of(record)
                if slot is None or (slot == "shield" and held_class in TWO_HANDED):
                    continue
                power = struct.unpack_from("<b", armour[record], 11)[0]
                if power <= worn.get(slot, 0):
                    continue
                key = slot
            if key not in best or power > best[key][0]:
                best[key] = (power, cstr((weapons if bag == "w" else armour)[record][:10]), price)
        out += [(name, piece, price) for _, piece, price in best.values()]
    return out


def route_money(states, stage_of):
    """Per stage: money earned there (fights and gifts), spent, and the towns walked into;
    and the route's totals."""
    per, current = {}, None
    earned = spent = 0
    for a, b in zip(states, states[1:]):
        ma, mb = s16(a, 40), s16(b, 40)
        if a[34] in stage_of:
            current = stage_of[a[34]]
        if current is None:
            continue
        s = per.setdefault(current, {"earned": 0, "spent": 0, "towns": set(), "last": b})
        if mb > ma:
            s["earned"] += mb - ma
            earned += mb - ma
        elif mb < ma:
            s["spent"] += ma - mb
            spent += ma - mb
        if b[34] in TOWNS:
            s["towns"].add(b[34])
        s["last"] = b
    return per, earned, spent


def section(states, data, stages):
    """The table's lines."""
    stage_of = {m: name for name, maps in stages for m in maps}
    per, earned, spent = route_money(states, stage_of)
    start, end = s16(states[0], 40), s16(states[-1], 40)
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
    start, end = s16(states[0], 40), s16(states[-1], 40)
    gained = start + sum(max(0, s16(b, 40) - s16(a, 40)) for a, b in zip(states, states[1:]))
    if end > UNSPENT * gained:
        return [f"the route ends with {end} of the {gained} 냥 it had: more than a third of what it earns "
                f"is never worth spending"]
    return []
