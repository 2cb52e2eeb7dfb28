# field_png.py -- reads a screenshot PNG into rows of (r, g, b), through the data tools' reader.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import inspect_formats as fmt  # noqa: E402


def read_png(path):
    width, height, colour_type, pixels, palette, _ = fmt.read_png(fmt.read(path))
    if colour_type == 3:
        return [[palette[v] for v in pixels[y * width:(y + 1) * width]] for y in range(height)]
    bpp = 3 if colour_type == 2 else 4
    return [[tuple(pixels[(y * width + x) * bpp:(y * width + x) * bpp + 3]) for x in range(width)]
            for y in range(height)]
