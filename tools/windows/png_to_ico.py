#!/usr/bin/env python3
"""Wraps a PNG image as a Windows .ico file (one image, stored as PNG, which
Windows reads since Vista).

    png_to_ico.py ICON.png ICON.ico
"""
import struct
import sys


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    with open(argv[0], "rb") as f:
        png = f.read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"png_to_ico: {argv[0]} is not a PNG file")
    width, height = struct.unpack(">II", png[16:24])
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(argv[1], "wb") as f:
        f.write(header + entry + png)


if __name__ == "__main__":
    main(sys.argv[1:])
