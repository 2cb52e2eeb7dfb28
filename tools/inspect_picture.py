#!/usr/bin/env python3
"""Run-length pictures (the .dta full-screen pictures, back.pcx) to PNG and back.

  inspect_picture.py to-png PICTURE OUT.png [--palette 112.pal]
  inspect_picture.py from-png IN.png OUT [--palette 112.pal]

to-png writes a 640x480 palette PNG in the game's colours (112.pal beside the
picture unless --palette names one; grey steps without any). Each pixel keeps
its palette index, and the picture's header travels in the PNG, so from-png
of an unchanged PNG gives the original file back byte for byte when it was
coded the usual way (runs of up to 63; as the free pack is). An RGB or RGBA
PNG is taken too: each colour becomes the nearest palette entry, transparent
pixels index 255. Exit code 1 with a message for a file that cannot be read.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import inspect_formats as fmt  # noqa: E402
import toolargs  # noqa: E402


def colours_for(path, named):
    pal = named or os.path.join(os.path.dirname(os.path.abspath(path)), "112.pal")
    if os.path.exists(pal):
        return fmt.palette(fmt.read(pal))
    if named:
        raise fmt.FormatError(f"cannot read the palette {named}")
    return fmt.grey_palette()


def to_png(picture, out, pal):
    header, pixels, trailing, coded = fmt.decode_rle(fmt.read(picture))
    extra = header + struct.pack("<I", coded) + trailing
    fmt.write(out, fmt.png_indexed(fmt.SCREEN_W, fmt.SCREEN_H, pixels, colours_for(picture, pal), extra))
    if coded < fmt.SCREEN_W * fmt.SCREEN_H:
        print(f"{picture}: codes only {coded} of 307200 pixels; the rest shows as index 0")


def from_png(png, out, pal):
    width, height, pixels, extra = fmt.indices_from_png(fmt.read(png), colours_for(out, pal))
    if (width, height) != (fmt.SCREEN_W, fmt.SCREEN_H):
        raise fmt.FormatError(f"{png} is {width}x{height}, a picture is 640x480")
    if extra and len(extra) >= 132:
        header, coded = extra[:128], struct.unpack_from("<I", extra, 128)[0]
        trailing = extra[132:]
    else:
        header = bytearray(128)
        header[12:20] = struct.pack("<ii", fmt.SCREEN_W - 1, fmt.SCREEN_H - 1)
        coded, trailing = len(pixels), b""
    fmt.write(out, fmt.encode_rle(pixels[:coded], bytes(header)) + trailing)


def main(argv):
    parser = toolargs.Parser(__doc__)
    parser.add_argument("way", choices=("to-png", "from-png"), help="which way to convert")
    parser.add_argument("source", metavar="IN", help="the picture (to-png) or the PNG (from-png)")
    parser.add_argument("out", metavar="OUT")
    parser.add_argument("--palette", metavar="112.pal", help="the palette (default: beside the picture)")
    args = parser.parse_args(argv)
    try:
        (to_png if args.way == "to-png" else from_png)(args.source, args.out, args.palette)
    except (OSError, fmt.FormatError, ValueError) as e:
        sys.exit(f"inspect_picture: {e}")


if __name__ == "__main__":
    main(sys.argv[1:])
