"""What the inspectors share: the game's palette, tile and run-length picture
formats, and a small PNG writer and reader (standard library only).

PNGs the inspectors write for pictures are palette images (colour type 3), so
each pixel keeps its palette index and can be coded back exactly; bytes of a
game file that the picture does not show travel in a private chunk `rvMl`.
"""
import struct
import zlib

SCREEN_W, SCREEN_H = 640, 480
TRANSPARENT = 255
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


class FormatError(Exception):
    pass


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- palette

def palette(blob):
    """256 (r, g, b) of 8 bits from a palette file: 18-byte header, then 6-bit values x 4."""
    body = (blob or b"")[18:18 + 768].ljust(768, b"\0")
    return [tuple(min(255, v * 4) for v in body[3 * i:3 * i + 3]) for i in range(256)]


def grey_palette():
    return [(i, i, i) for i in range(256)]


# ---------------------------------------------------------------- tile sheets

def til_frames(blob):
    """Every whole frame after the 30-byte header: (width, height, third, pixels)."""
    frames, at = [], 30
    while at + 6 <= len(blob):
        w, h, third = struct.unpack_from("<hhh", blob, at)
        if w <= 0 or h <= 0 or at + 6 + w * h > len(blob):
            break
        frames.append((w, h, third, blob[at + 6:at + 6 + w * h]))
        at += 6 + w * h
    return frames, at


# ---------------------------------------------------------------- run-length pictures

def decode_rle(blob):
    """(header, pixels, trailing): the 128-byte header, the 640x480 indices as
    the game decodes them, and any bytes after the last code the game reads."""
    if len(blob) < 128:
        raise FormatError(f"{len(blob)} bytes, a picture has a 128-byte header")
    header = blob[:128]
    last_col, last_row = struct.unpack_from("<ii", blob, 12)
    want = min((last_col + 1) * (last_row + 1), SCREEN_W * SCREEN_H) if last_col >= 0 and last_row >= 0 else 0
    out, i = bytearray(), 128
    while i < len(blob) and len(out) < want:
        b = blob[i]
        i += 1
        if b & 0xC0 == 0xC0:
            if i >= len(blob):
                i -= 1  # a run cut off by the file's end stays in the trailing bytes
                break
            out += bytes([blob[i]]) * min(b & 0x3F, want - len(out))
            i += 1
        else:
            out.append(b)
    return header, bytes(out).ljust(SCREEN_W * SCREEN_H, b"\0"), blob[i:], len(out)


def encode_rle(pixels, header):
    """Codes pixels as the content builder does: runs of up to 63, and a
    single pixel below 0xC0 as itself."""
    out = bytearray(header)
    i, n = 0, len(pixels)
    while i < n:
        v, run = pixels[i], 1
        while i + run < n and run < 63 and pixels[i + run] == v:
            run += 1
        if run == 1 and v < 0xC0:
            out.append(v)
        else:
            out += bytes((0xC0 | run, v))
        i += run
    return bytes(out)


# ---------------------------------------------------------------- PNG

def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def _png(width, height, pixels, colour_type, per_pixel):
    stride = width * per_pixel
    raw = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))
    return (PNG_MAGIC + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def png_rgb(width, height, rgb):
    """An RGB PNG from width*height*3 bytes."""
    return _png(width, height, bytes(rgb), 2, 3)


def png_rgba(width, height, rgba):
    """An RGBA PNG from width*height*4 bytes."""
    return _png(width, height, bytes(rgba), 6, 4)


def png_indexed(width, height, indices, colours, extra=None):
    """A palette PNG (colour type 3) of indices; `extra` goes into a private chunk."""
    raw = b"".join(b"\0" + indices[y * width:(y + 1) * width] for y in range(height))
    plte = bytes(v for c in colours for v in c)
    body = _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)) + _chunk(b"PLTE", plte)
    if extra is not None:
        body += _chunk(b"rvMl", extra)
    return PNG_MAGIC + body + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out, prev, at = bytearray(), bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise FormatError(f"unknown PNG filter {kind}")
        out += line
        prev = line
    return bytes(out)


def read_png(blob):
    """(width, height, colour type, pixels, palette, private chunk or None) of an
    8-bit, non-interlaced PNG of type 2 (RGB), 3 (palette) or 6 (RGBA)."""
    if blob[:8] != PNG_MAGIC:
        raise FormatError("not a PNG file")
    at, idat, plte, extra, head = 8, b"", [], None, None
    while at + 8 <= len(blob):
        size, kind = struct.unpack_from(">I4s", blob, at)
        data = blob[at + 8:at + 8 + size]
        at += 12 + size
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", data)
        elif kind == b"PLTE":
            plte = [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]
        elif kind == b"IDAT":
            idat += data
        elif kind == b"rvMl":
            extra = data
        elif kind == b"IEND":
            break
    if head is None:
        raise FormatError("PNG without a header")
    width, height, depth, ctype, _, _, interlace = head
    if depth != 8 or interlace or ctype not in (2, 3, 6):
        raise FormatError("only 8-bit, non-interlaced RGB, RGBA or palette PNGs are read")
    bpp = {2: 3, 3: 1, 6: 4}[ctype]
    return width, height, ctype, _unfilter(zlib.decompress(idat), width, height, bpp), plte, extra


def indices_from_png(blob, colours):
    """The palette indices of a PNG: taken as they are from a palette PNG,
    else each colour matched to the nearest entry of `colours`."""
    width, height, ctype, pixels, _, extra = read_png(blob)
    if ctype == 3:
        return width, height, pixels, extra
    bpp = 3 if ctype == 2 else 4
    lookup, out = {}, bytearray()
    for i in range(0, len(pixels), bpp):
        c = tuple(pixels[i:i + 3])
        if bpp == 4 and pixels[i + 3] < 128:
            out.append(TRANSPARENT)
            continue
        if c not in lookup:
            lookup[c] = min(range(256), key=lambda n: sum((a - b) ** 2 for a, b in zip(c, colours[n])))
        out.append(lookup[c])
    return width, height, bytes(out), extra


# ---------------------------------------------------------------- drawing on an RGB canvas

# 3x5 digits: five rows a digit, each row an octal number of three pixels
DIGIT_ROWS = {d: [[int(c) >> (2 - b) & 1 for b in range(3)] for c in rows]
              for d, rows in zip("0123456789", ["75557", "26222", "71747", "71717", "55711",
                                                "74717", "74757", "71111", "75757", "75717"])}


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width, self.height = width, height
        self.rgb = bytearray(bytes(colour) * (width * height))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            p = (y * self.width + x) * 3
            self.rgb[p:p + 3] = bytes(colour)

    def fill(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.height, y + h)):
            p = (yy * self.width + max(0, x)) * 3
            n = max(0, min(self.width, x + w) - max(0, x))
            self.rgb[p:p + 3 * n] = bytes(colour) * n

    def frame(self, x, y, w, h, colour):
        self.fill(x, y, w, 1, colour)
        self.fill(x, y + h - 1, w, 1, colour)
        self.fill(x, y, 1, h, colour)
        self.fill(x + w - 1, y, 1, h, colour)

    def number(self, x, y, value, colour, shadow=(0, 0, 0)):
        """Draws the digits of value with their upper-left corner at (x, y); 4 px a digit."""
        for n, d in enumerate(str(value)):
            for dy, row in enumerate(DIGIT_ROWS[d]):
                for dx, bit in enumerate(row):
                    if bit:
                        self.put(x + 4 * n + dx + 1, y + dy + 1, shadow)
                        self.put(x + 4 * n + dx, y + dy, colour)

    def png(self):
        return png_rgb(self.width, self.height, bytes(self.rgb))
