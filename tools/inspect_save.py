#!/usr/bin/env python3
"""A save file (save.000 .. save.003, install.dta: 4207 bytes) as readable text, and back.

  inspect_save.py to-text SAVE OUT.txt
  inspect_save.py from-text IN.txt OUT

The text has one `name = value` line per field, in file order: numbers as
signed decimals, texts in double quotes (cp949 in the file, UTF-8 in the
text). A text field whose bytes would not come back from its quoted form
(bytes after its end, or no valid cp949) is written as hex:..., so from-text
of an unchanged text gives the file back byte for byte. Lines may be edited,
reordered or left out (a field left out is zero); '#' starts a comment. A bad
line is named with its number and nothing is written (exit code 1).

Scripts reach a save by the same names (never by offset): get/put/text for a
field ("money", "heroes[1].hp", "weaponBag[0].name"), record/put_record for
the bytes of any name, a record or a whole list included ("heroes[1]",
"heroes[0].armour", "eventFlags"), entries for the records of a list, one by
one ("weaponBag", "heroes[2].skills"). Each takes a layout, the state by
default: HERO, WEAPON, ARMOUR, ATTACK, DEFENCE, SKILL and INVENTORY are also the
records of the data tables (hero.dta, awepon.dta, ..., item.dta), as NPC and
ENEMY are of npc.dta and enemy.dta; nth_record cuts out a table's n-th record,
put_nth_record writes it back, records lists them all and blank makes one empty.
"""
import struct
import sys

import toolargs

SIZE = 4207

# (name, kind, count) -- kind: i8, i16, u8, text:N, or a record below
INVENTORY = [("name", "text:14", 1), ("kind", "i8", 1), ("value", "i16", 1), ("count", "i8", 1)]
WEAPON = [("name", "text:10", 1), ("kind", "i8", 1), ("reach", "i8", 1), ("power", "i8", 1),
          ("weight", "i8", 1), ("price", "i16", 1)]
ARMOUR = [("name", "text:10", 1), ("kind", "i8", 1), ("power", "i8", 1), ("weight", "i8", 1),
          ("price", "i16", 1)]
ATTACK = [("name", "text:14", 1), ("kind", "i8", 1), ("power", "i16", 1), ("mpCost", "i8", 1),
          ("learnCost", "i8", 1), ("spare", "u8", 2)]
DEFENCE = [("name", "text:14", 1), ("kind", "i8", 1), ("power", "i16", 1), ("mpCost", "i8", 1),
           ("learnCost", "i16", 1), ("spare", "u8", 2)]
SKILL = [("name", "text:10", 1), ("kind", "i8", 1), ("apNeeded", "i8", 1), ("learnCost", "i8", 1),
         ("spare", "u8", 2)]
HERO = ([("battleCol", "i8", 1), ("battleRow", "i8", 1), ("name", "text:10", 1)]
        + [(n, "i16", 1) for n in ("hp", "hpMax", "mp", "mpMax", "ap", "apMax", "experience",
                                   "attack", "defence", "strength")]
        + [("job", "i8", 1), ("status", "i8", 1), ("battleFigure", "i8", 1),
           ("weapon", WEAPON, 1), ("armour", ARMOUR, 1), ("shield", ARMOUR, 1), ("hat", ARMOUR, 1),
           ("shoes", ARMOUR, 1), ("skills", SKILL, 5), ("attackSpells", ATTACK, 10),
           ("defenceSpells", DEFENCE, 10)])
# A character of npc.dta (20 a map, 27 maps) and a foe of enemy.dta.
NPC = [(n, "i8", 1) for n in ("x", "y", "xLimit", "yLimit", "xFloor", "yFloor", "pose", "spriteBase", "id",
                             "under")]
ENEMY = [("hp", "i16", 1), ("attack", "i16", 1), ("defence", "i16", 1), ("reach", "i8", 1),
         ("battleCol", "i8", 1), ("battleRow", "i8", 1), ("status", "i8", 1), ("figure", "i16", 1)]
STATE = [("eventFlags", "i8", 33), ("facing", "i8", 1), ("mapNumber", "i8", 1), ("posX", "i8", 1),
         ("posY", "i8", 1), ("returnMap", "i8", 1), ("returnX", "i8", 1), ("returnY", "i8", 1),
         ("money", "i16", 1), ("partySize", "i8", 1), ("heroes", HERO, 4),
         ("attackSpellBag", ATTACK, 10), ("defenceSpellBag", DEFENCE, 10), ("skillBag", SKILL, 10),
         ("weaponBag", WEAPON, 10), ("armourBag", ARMOUR, 10), ("shieldBag", ARMOUR, 10),
         ("hatBag", ARMOUR, 10), ("shoesBag", ARMOUR, 10), ("inventory", INVENTORY, 20)]


def size_of(kind):
    if isinstance(kind, list):
        return sum(size_of(k) * n for _, k, n in kind)
    return {"i8": 1, "u8": 1, "i16": 2}.get(kind) or int(kind.split(":")[1])


def fields(layout=STATE, prefix="", at=0):
    """Every leaf field: (name, kind, offset)."""
    out = []
    for name, kind, count in layout:
        for i in range(count):
            full = prefix + name + (f"[{i}]" if count > 1 else "")
            if isinstance(kind, list):
                out += fields(kind, full + ".", at)
            else:
                out.append((full, kind, at))
            at += size_of(kind)
    return out


FIELDS = fields()
assert sum(size_of(k) for _, k, _ in FIELDS) == SIZE


def spans(layout, prefix="", at=0):
    """Every name of a layout, lists and records as well as fields: {name: (kind, offset, size)}."""
    out = {}
    for name, kind, count in layout:
        size = size_of(kind)
        if count > 1:
            out[prefix + name] = (None, at, size * count)
        for i in range(count):
            full = prefix + name + (f"[{i}]" if count > 1 else "")
            out[full] = (kind, at, size)
            if isinstance(kind, list):
                out.update(spans(kind, full + ".", at))
            at += size
    return out


LAYOUTS = {id(layout): spans(layout) for layout in
           (STATE, HERO, WEAPON, ARMOUR, ATTACK, DEFENCE, SKILL, INVENTORY, NPC, ENEMY)}


def span(name, layout=STATE):
    """(kind, offset, size) of a name of the layout; kind is None for a whole list."""
    found = (LAYOUTS.get(id(layout)) or spans(layout)).get(name)
    if found is None:
        raise KeyError(f"no field '{name}' in a {'save' if layout is STATE else 'record'}")
    return found


def place(name, layout=STATE):
    """(kind, offset) of a field by its name in the text form: "money",
    "eventFlags[29]", "heroes[1].hp", "weaponBag[0].kind", "inventory[3].name"."""
    kind, at, _ = span(name, layout)
    if not isinstance(kind, str):
        raise KeyError(f"'{name}' is a record or a list, not a field (record() reads it)")
    return kind, at


def get(blob, name, layout=STATE):
    """A field of a save image: a number, or a text's bytes up to its first NUL."""
    kind, at = place(name, layout)
    if kind.startswith("text"):
        return bytes(blob[at:at + size_of(kind)]).split(b"\0")[0]
    return struct.unpack_from({"i8": "<b", "u8": "<B", "i16": "<h"}[kind], blob, at)[0]


def text(blob, name, layout=STATE):
    """A text field decoded from cp949."""
    return get(blob, name, layout).decode("cp949")


def put(blob, name, value, layout=STATE):
    """Sets a field of a bytearray save image (a number, or a str or bytes for a text)."""
    kind, at = place(name, layout)
    if isinstance(value, str):
        value = value.encode("cp949")
    if kind.startswith("text"):
        blob[at:at + size_of(kind)] = bytes(value).ljust(size_of(kind), b"\0")[:size_of(kind)]
    else:
        struct.pack_into({"i8": "<b", "u8": "<B", "i16": "<h"}[kind], blob, at, value)


def record(blob, name, layout=STATE):
    """The bytes of any name: a field, a record ("heroes[1]") or a whole list ("eventFlags")."""
    _, at, size = span(name, layout)
    return bytes(blob[at:at + size])


def put_record(blob, name, raw, layout=STATE):
    """Writes the bytes of a name (as record() gives them); they must fill it exactly."""
    _, at, size = span(name, layout)
    if len(raw) != size:
        raise ValueError(f"'{name}' is {size} bytes, not {len(raw)}")
    blob[at:at + size] = raw


def entries(blob, name, layout=STATE):
    """The records of a list, in order, as record() gives each: entries(state, "weaponBag")."""
    kind, _, size = span(name, layout)
    if kind is not None:
        raise KeyError(f"'{name}' is no list")
    count = size // span(f"{name}[0]", layout)[2]
    return [record(blob, f"{name}[{i}]", layout) for i in range(count)]


def blank(layout):
    """An empty record of a layout (all zero), to fill with put."""
    return bytearray(size_of(layout))


def nth_record(table, layout, n):
    """Record n of a data table of such records (hero.dta: HERO, item.dta: INVENTORY, ...)."""
    size = size_of(layout)
    if not 0 <= n < len(table) // size:
        raise IndexError(f"no record {n} in a table of {len(table) // size}")
    return bytes(table[n * size:(n + 1) * size])


def put_nth_record(table, layout, n, raw):
    """Writes record n of a bytearray data table (as nth_record gives it)."""
    size = size_of(layout)
    nth_record(table, layout, n)
    if len(raw) != size:
        raise ValueError(f"a record is {size} bytes, not {len(raw)}")
    table[n * size:(n + 1) * size] = raw


def records(table, layout):
    """Every whole record of a data table, in order (bytes after the last are left out)."""
    return [nth_record(table, layout, n) for n in range(len(table) // size_of(layout))]


def text_value(raw):
    end = raw.find(b"\0")
    body = raw if end < 0 else raw[:end]
    try:
        text = body.decode("cp949")
    except UnicodeDecodeError:
        text = None
    if text is not None and '"' not in text and "\\" not in text and text.isprintable() \
            and text.encode("cp949").ljust(len(raw), b"\0") == raw:
        return '"' + text + '"'
    return "hex:" + raw.hex()


def to_text(blob):
    if len(blob) != SIZE:
        raise ValueError(f"{len(blob)} bytes, a save is {SIZE}")
    lines = ["# a save file, one field a line (inspect_save.py from-text turns it back)"]
    for name, kind, at in FIELDS:
        if kind.startswith("text"):
            value = text_value(blob[at:at + size_of(kind)])
        elif kind == "i16":
            value = str(struct.unpack_from("<h", blob, at)[0])
        else:
            value = str(struct.unpack_from("<b" if kind == "i8" else "<B", blob, at)[0])
        lines.append(f"{name} = {value}")
    return "\n".join(lines) + "\n"


def encode(kind, value, where):
    size = size_of(kind)
    if kind.startswith("text"):
        if value.startswith("hex:"):
            raw = bytes.fromhex(value[4:])
        elif len(value) >= 2 and value[0] == '"' and value[-1] == '"':
            raw = value[1:-1].encode("cp949")
        else:
            raise ValueError(f"{where}: a text is \"quoted\" or hex:...")
        if len(raw) > size:
            raise ValueError(f"{where}: {len(raw)} bytes do not fit a field of {size}")
        return raw.ljust(size, b"\0")
    n = int(value)
    low, high = {"i8": (-128, 127), "u8": (0, 255), "i16": (-32768, 32767)}[kind]
    if not low <= n <= high:
        raise ValueError(f"{where}: {n} is outside {low}..{high}")
    return struct.pack({"i8": "<b", "u8": "<B", "i16": "<h"}[kind], n)


def from_text(text):
    by_name = {name: (kind, at) for name, kind, at in FIELDS}
    out = bytearray(SIZE)
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, eq, value = line.partition("=")
        name, value = name.strip(), value.strip()
        where = f"line {number}"
        if not eq or name not in by_name:
            raise ValueError(f"{where}: no field '{name}'" if eq else f"{where}: expected 'name = value'")
        kind, at = by_name[name]
        try:
            out[at:at + size_of(kind)] = encode(kind, value, where)
        except (UnicodeEncodeError, ValueError) as e:
            raise ValueError(str(e) if str(e).startswith(where) else f"{where}: {e}")
    return bytes(out)


def main(argv):
    parser = toolargs.Parser(__doc__)
    parser.add_argument("way", choices=("to-text", "from-text"), help="which way to convert")
    parser.add_argument("source", metavar="IN", help="the save (to-text) or the text (from-text)")
    parser.add_argument("out", metavar="OUT")
    args = parser.parse_args(argv)
    try:
        if args.way == "to-text":
            with open(args.source, "rb") as f:
                text = to_text(f.read())
            with open(args.out, "w", encoding="utf-8") as f:
                f.write(text)
        else:
            with open(args.source, encoding="utf-8-sig") as f:
                blob = from_text(f.read())
            with open(args.out, "wb") as f:
                f.write(blob)
    except (OSError, ValueError) as e:
        sys.exit(f"inspect_save: {args.source}: {e}")


if __name__ == "__main__":
    main(sys.argv[1:])
