#!/usr/bin/env python3
"""A tile sheet (.til) as a PNG contact sheet: every frame in a numbered box.

  inspect_sprites.py SHEET.til OUT.png [--palette 112.pal] [--columns N] [--scale N]

Frames are shown in the game's colours (112.pal beside the sheet unless
--palette names one; grey steps without any) on a chequer where the
transparent index 255 lets the background through, each under its number, in
rows of --columns (default 8), enlarged --scale times (default 2). The text
output lists each frame's size; bytes after the last whole frame are named.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import inspect_formats as fmt  # noqa: E402
from inspect_picture import colours_for  # noqa: E402
import toolargs  # noqa: E402

LABEL = 8


def contact_sheet(frames, colours, columns, scale):
    cell_w = max([w for w, _, _, _ in frames] + [16]) * scale + 4
    cell_h = max([h for _, h, _, _ in frames] + [16]) * scale + 4 + LABEL
    rows = max(1, (len(frames) + columns - 1) // columns)
    sheet = fmt.Canvas(cell_w * min(columns, max(1, len(frames))), cell_h * rows, (40, 40, 48))
    for n, (w, h, _, pixels) in enumerate(frames):
        x0, y0 = (n % columns) * cell_w + 2, (n // columns) * cell_h + 2
        sheet.number(x0, y0, n, (255, 255, 255))
        top = y0 + LABEL
        for y in range(h * scale):
            for x in range(w * scale):
                index = pixels[(y // scale) * w + x // scale]
                if index == fmt.TRANSPARENT:
                    c = (150, 150, 150) if (x // 4 + y // 4) % 2 else (110, 110, 110)
                else:
                    c = colours[index]
                sheet.put(x0 + x, top + y, c)
        sheet.frame(x0 - 1, top - 1, w * scale + 2, h * scale + 2, (90, 90, 200))
    return sheet


def main(argv):
    parser = toolargs.Parser(__doc__)
    parser.add_argument("sheet", metavar="SHEET.til")
    parser.add_argument("out", metavar="OUT.png")
    parser.add_argument("--palette", metavar="112.pal", help="the palette (default: beside the sheet)")
    parser.add_argument("--columns", type=toolargs.positive_int, default=8, help="frames per row (8)")
    parser.add_argument("--scale", type=toolargs.positive_int, default=2, help="times enlarged (2)")
    args = parser.parse_args(argv)
    try:
        blob = fmt.read(args.sheet)
        frames, end = fmt.til_frames(blob)
        fmt.write(args.out, contact_sheet(frames, colours_for(args.sheet, args.palette), args.columns,
                                          args.scale).png())
    except (OSError, fmt.FormatError) as e:
        sys.exit(f"inspect_sprites: {e}")
    for n, (w, h, third, _) in enumerate(frames):
        print(f"frame {n}: {w}x{h} (third field {third})")
    if end < len(blob):
        print(f"{len(blob) - end} bytes after frame {len(frames) - 1} are not a whole frame")


if __name__ == "__main__":
    main(sys.argv[1:])
