"""The art of the free content pack in the game's exact formats: 112.pal, land.til,
hero.til, man1..3.til, war1..4.til, enemy1..4.til, fback.til, back.pcx and the pictures
logo/open1/open2/dead/end1..4.dta.

Sources: content/art/palette.txt (the colours), content/art/lettering.txt (the title's
letters); the tiles, figures, enemies and pictures are drawing code in _tiles.py,
_figures.py, _enemies.py and _pictures.py. Tile meanings: content/tiles.md."""
import re
import struct

from _canvas import PALETTE, T
from _enemies import enemy_sheets
from _figures import battle_sheets, field_sheets
from _pack import ContentError, write
from _pictures import PICTURES, SH, SW, battle_field, battle_hall, overlay
from _tiles import land_tiles

FRAMES = {"land.til": 44, "hero.til": 16, "man1.til": 24, "man2.til": 24, "man3.til": 24,
          "war1.til": 16, "war2.til": 16, "war3.til": 16, "war4.til": 16, "enemy1.til": 21,
          "enemy2.til": 18, "enemy3.til": 24, "enemy4.til": 3, "fback.til": 2}


def palette():
    """18 header bytes, then 256 entries of 6-bit red, green, blue."""
    if any(v > 63 for c in PALETTE for v in c):
        raise ContentError("content/art/palette.txt: a colour value above 63")
    return bytes(18) + bytes(v for c in PALETTE for v in c)


def til(frames):
    """A .til sheet: a 30-byte header, then per frame width, height, 0 and the pixels."""
    out = bytearray(30)
    for w, h, pixels in frames:
        if len(pixels) != w * h:
            raise ContentError(f"a {w}x{h} frame holds {len(pixels)} pixels")
        out += struct.pack("<hhh", w, h, 0) + bytes(pixels)
    return bytes(out)


def rle(pixels, w=SW, h=SH):
    """The run-length picture coding: a 128-byte header with the last column and row, then
    runs (0xC0 | length, value) of up to 63 and single bytes below 0xC0."""
    out = bytearray(128)
    out[12:16] = struct.pack("<i", w - 1)
    out[16:20] = struct.pack("<i", h - 1)
    for match in re.finditer(rb"(.)\1*", bytes(pixels), re.DOTALL):
        v, length = match.group()[0], len(match.group())
        while length:
            run = min(63, length)
            if run == 1 and v < 0xC0:
                out.append(v)
            else:
                out += bytes((0xC0 | run, v))
            length -= run
    return bytes(out)


def opaque(canvas):
    """Pictures are shown without a colour key: index 255 must not appear in them."""
    if T in canvas.px:
        canvas.recolour({T: 0})
    return canvas


def build(content_dir, out_dir):
    sheets = {"land.til": [t.frame() for t in land_tiles()]}
    sheets.update(field_sheets())
    sheets.update(battle_sheets())
    sheets.update(enemy_sheets())
    sheets["fback.til"] = [battle_hall().frame(), battle_field().frame()]
    write(out_dir, "112.pal", palette())
    for name, frames in sheets.items():
        if len(frames) != FRAMES[name]:
            raise ContentError(f"{name}: {len(frames)} frames drawn, the game reads {FRAMES[name]}")
        write(out_dir, name, til(frames))
    write(out_dir, "back.pcx", rle(bytes(overlay().px)))
    for name, draw in PICTURES.items():
        write(out_dir, f"{name}.dta", rle(bytes(opaque(draw()).px)))
