"""The data tables and the starting party: content/tables/*.txt -> item.dta, awepon.dta,
dwepon.dta, amagic.dta, dmagic.dta, pilsal.dta, hero.dta, enemy.dta, install.dta."""
import os

from _pack import ContentError, int8, int16, numbered, read_table, text_field, write

EMPTY_NAME = "없음"
HERO_SIZE = 616
STATE_SIZE = 4207


def item_record(r):
    w = r["_line"]
    return text_field(r["name"], 14, w) + int8(r["kind"], w) + int16(r["value"], w) + int8(r["count"], w)


def weapon_record(r):
    w = r["_line"]
    return (text_field(r["name"], 10, w) + int8(r["class"], w) + int8(r["reach"], w)
            + int8(r["power"], w) + int8(r["weight"], w) + int16(r["price"], w))


def armour_record(r):
    w = r["_line"]
    return (text_field(r["name"], 10, w) + int8(r["kind"], w) + int8(r["power"], w)
            + int8(r["weight"], w) + int16(r["price"], w))


def attack_spell_record(r):
    w = r["_line"]
    return (text_field(r["name"], 14, w) + int8(r["kind"], w) + int16(r["power"], w)
            + int8(r["mpCost"], w) + int8(r["learnCost"], w) + b"\0\0")


def defence_spell_record(r):
    w = r["_line"]
    return (text_field(r["name"], 14, w) + int8(r["kind"], w) + int16(r["power"], w)
            + int8(r["mpCost"], w) + int16(r["learnCost"], w) + b"\0\0")


def skill_record(r):
    w = r["_line"]
    return (text_field(r["name"], 10, w) + int8(r["kind"], w) + int8(r["apNeeded"], w)
            + int8(r["learnCost"], w) + b"\0\0")


def enemy_record(r, number):
    w = r["_line"]
    figure = 64 + 3 * (number - 1) if number > 0 else 255
    return (int16(r["hp"], w) + int16(r["attack"], w) + int16(r["defence"], w)
            + int8(r["reach"], w) + b"\0\0" + int8(r["status"], w) + int16(figure, w))


def empty(size, name_size, kind_at):
    """An empty stock entry: kind 0 and the name "없음"."""
    data = bytearray(size)
    data[:name_size] = text_field(EMPTY_NAME, name_size, "empty entry")
    data[kind_at] = 0
    return bytes(data)


EMPTY_WEAPON = empty(16, 10, 10)
EMPTY_ARMOUR = empty(15, 10, 10)
EMPTY_ATTACK = empty(21, 14, 14)
EMPTY_DEFENCE = empty(22, 14, 14)
EMPTY_SKILL = empty(15, 10, 10)
EMPTY_ITEM = empty(18, 14, 14)


def pick(records, field, where):
    """The record named by a table cell: '-' is empty, else a record number."""
    if field == "-":
        return None
    n = int(field)
    if not 0 <= n < len(records):
        raise ContentError(f"{where}: no record {n}")
    return records[n]


def stock(records, cells, count, empty_entry, where):
    chosen = [] if cells == "-" else [pick(records, c, where) for c in cells.split(",")]
    if len(chosen) > count:
        raise ContentError(f"{where}: more than {count} entries")
    return b"".join(chosen) + empty_entry * (count - len(chosen))


def hero_record(r, t):
    w = r["_line"]
    data = (b"\0\0" + text_field(r["name"], 10, w)
            + int16(r["hp"], w) + int16(r["hp"], w) + int16(r["mp"], w) + int16(r["mp"], w)
            + int16(r["ap"], w) + int16(r["ap"], w) + int16(0, w)
            + int16(r["attack"], w) + int16(r["defence"], w) + int16(r["strength"], w)
            + int8(r["job"], w) + int8(0, w) + int8(r["battleFigure"], w)
            + (pick(t["weapons"], r["weapon"], w) or EMPTY_WEAPON)
            + (pick(t["armour"], r["armour"], w) or EMPTY_ARMOUR)
            + (pick(t["armour"], r["shield"], w) or EMPTY_ARMOUR)
            + (pick(t["armour"], r["hat"], w) or EMPTY_ARMOUR)
            + (pick(t["armour"], r["shoes"], w) or EMPTY_ARMOUR)
            + stock(t["skills"], r["skills"], 5, EMPTY_SKILL, w)
            + stock(t["attack"], r["attackSpells"], 10, EMPTY_ATTACK, w)
            + stock(t["defence"], r["defenceSpells"], 10, EMPTY_DEFENCE, w))
    assert len(data) == HERO_SIZE, len(data)
    return data


def install_state(heroes, t, rows):
    """The 4207-byte starting state: a zero header, the four heroes, empty stocks and the
    starting inventory."""
    inventory = []
    for r in rows:
        if r["section"] != "inventory" or r["table"] != "items":
            raise ContentError(f"{r['_line']}: only 'inventory items' rows are known")
        item = bytearray(pick(t["items"], r["record"], r["_line"]))
        item[17] = int(r["count"])
        inventory.append(bytes(item))
    if len(inventory) > 20:
        raise ContentError("install.txt: more than 20 inventory slots")
    data = (bytes(43) + b"".join(heroes)
            + EMPTY_ATTACK * 10 + EMPTY_DEFENCE * 10 + EMPTY_SKILL * 10 + EMPTY_WEAPON * 10
            + EMPTY_ARMOUR * 40 + b"".join(inventory) + EMPTY_ITEM * (20 - len(inventory)))
    assert len(data) == STATE_SIZE, len(data)
    return data


def load(content_dir):
    """Reads every table; returns a dict of lists of packed records."""
    d = os.path.join(content_dir, "tables")

    def table(name):
        path = os.path.join(d, name)
        return numbered(read_table(path), path)

    t = {
        "items": [item_record(r) for r in table("items.txt")],
        "weapons": [weapon_record(r) for r in table("weapons.txt")],
        "armour": [armour_record(r) for r in table("armour.txt")],
        "attack": [attack_spell_record(r) for r in table("attack_spells.txt")],
        "defence": [defence_spell_record(r) for r in table("defence_spells.txt")],
        "skills": [skill_record(r) for r in table("skills.txt")],
        "enemies": [enemy_record(r, i) for i, r in enumerate(table("enemies.txt"))],
    }
    t["heroes"] = [hero_record(r, t) for r in table("heroes.txt")]
    t["install"] = install_state(t["heroes"], t, read_table(os.path.join(d, "install.txt")))
    return t


FILES = [("item.dta", "items"), ("awepon.dta", "weapons"), ("dwepon.dta", "armour"),
         ("amagic.dta", "attack"), ("dmagic.dta", "defence"), ("pilsal.dta", "skills"),
         ("hero.dta", "heroes"), ("enemy.dta", "enemies")]


def build(content_dir, out_dir):
    t = load(content_dir)
    for name, key in FILES:
        write(out_dir, name, b"".join(t[key]))
    write(out_dir, "install.dta", t["install"])
