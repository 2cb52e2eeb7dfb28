#!/usr/bin/env python3
"""Puts several screenshots side by side in one PNG, each scaled down and captioned by
its file name, for reviewing the art at a glance. Standard library only (zlib).

usage: contact_sheet.py OUT.png [--columns N] [--scale 1|2] SHOT.png ...
       (--scale 2 halves every shot; the default keeps them at full size)
"""
import os
import sys

import inspect_formats as fmt
import toolargs

# a 3x5 font for captions: enough for file names
FONT = {
    "a": "111101111101101", "b": "110101110101110", "c": "111100100100111", "d": "110101101101110",
    "e": "111100110100111", "f": "111100110100100", "g": "111100101101111", "h": "101101111101101",
    "i": "111010010010111", "j": "001001001101111", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "111101101101111", "p": "111101111100100",
    "q": "111101101111001", "r": "110101110101101", "s": "111100111001111", "t": "111010010010010",
    "u": "101101101101111", "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101111010010", "z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "111001111100111", "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001001001", "8": "111101111101111", "9": "111101111001111",
    "-": "000000111000000", "_": "000000000000111", ".": "000000000000010", " ": "000000000000000",
}


def read_png(path):
    """Returns (width, height, rows of RGB bytes) of an 8-bit RGB, RGBA or palette PNG."""
    width, height, colour_type, pixels, palette, _ = fmt.read_png(fmt.read(path))
    if colour_type == 3:
        pixels = b"".join(bytes(palette[v]) for v in pixels)
    elif colour_type == 6:
        pixels = bytes(v for k in range(0, len(pixels), 4) for v in pixels[k:k + 3])
    stride = width * 3
    return width, height, [pixels[y * stride:(y + 1) * stride] for y in range(height)]


def write_png(path, width, height, rgb):
    fmt.write(path, fmt.png_rgb(width, height, bytes(rgb)))


def caption(sheet, width, x0, y0, text, colour=(230, 220, 160)):
    for n, ch in enumerate(text.lower()):
        bits = FONT.get(ch, FONT[" "])
        for k, bit in enumerate(bits):
            if bit == "1":
                for dy in range(2):
                    for dx in range(2):
                        x, y = x0 + n * 8 + (k % 3) * 2 + dx, y0 + (k // 3) * 2 + dy
                        if 0 <= x < width:
                            sheet[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(colour)


def contact_sheet(out, shots, columns=3, shrink=1):
    images = [read_png(p) for p in shots]
    cell_w = max(w for w, _, _ in images) // shrink
    cell_h = max(h for _, h, _ in images) // shrink
    pad, label = 8, 16
    rows = (len(images) + columns - 1) // columns
    width = columns * (cell_w + pad) + pad
    height = rows * (cell_h + pad + label) + pad
    sheet = bytearray(bytes((24, 24, 28)) * (width * height))
    for n, (path, (w, h, pixels)) in enumerate(zip(shots, images)):
        ox = pad + (n % columns) * (cell_w + pad)
        oy = pad + (n // columns) * (cell_h + pad + label)
        caption(sheet, width, ox, oy + 2, os.path.splitext(os.path.basename(path))[0])
        for y in range(h // shrink):
            src = pixels[y * shrink]
            for x in range(w // shrink):
                at = ((oy + label + y) * width + ox + x) * 3
                sheet[at:at + 3] = src[x * shrink * 3:x * shrink * 3 + 3]
    write_png(out, width, height, sheet)


def main(argv):
    parser = toolargs.Parser(__doc__)
    parser.add_argument("out", metavar="OUT.png", help="the sheet to write")
    parser.add_argument("shots", metavar="SHOT.png", nargs="+", type=toolargs.existing_file,
                        help="the screenshots, in order")
    parser.add_argument("--columns", type=toolargs.positive_int, default=3, help="shots per row (3)")
    parser.add_argument("--scale", type=int, choices=(1, 2), default=1,
                        help="2 halves every shot (default 1: full size)")
    args = parser.parse_args(argv)
    contact_sheet(args.out, args.shots, args.columns, args.scale)


if __name__ == "__main__":
    main(sys.argv[1:])
