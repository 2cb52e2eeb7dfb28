"""Drawing primitives of the art: an indexed canvas, palette ramps, shaded shapes, outlines.
Everything is integer-exact and seeded, so the same code always draws the same pixels."""
import math
import os

T = 255  # transparent
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
LIGHT = (-0.55, -0.65, 0.52)  # from the upper left, towards the viewer


def load_palette(path):
    """Reads content/art/palette.txt: returns (256 (r, g, b) tuples, {ramp name: [indices]})."""
    colours, ramps = [(0, 0, 0)] * 256, {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            cells = line.split("#", 1)[0].split()
            if not cells:
                continue
            if cells[0] == "colour":
                i, r, g, b = (int(v) for v in cells[1:5])
                colours[i] = (r, g, b)
            elif cells[0] == "ramp":
                first, count, name = int(cells[1]), int(cells[2]), cells[3]
                keys = [tuple(int(v) for v in cells[k:k + 3]) for k in range(4, len(cells), 3)]
                for n in range(count):
                    colours[first + n] = blend(keys, n / (count - 1))
                ramps[name] = list(range(first, first + count))
            else:
                raise ValueError(f"{path}:{number}: unknown line")
    return colours, ramps


def blend(keys, t):
    """Colour at t (0..1) along a line through two or more key colours."""
    span = t * (len(keys) - 1)
    k = min(int(span), len(keys) - 2)
    f = span - k
    return tuple(round(a + (b - a) * f) for a, b in zip(keys[k], keys[k + 1]))


HERE = os.path.dirname(os.path.abspath(__file__))
PALETTE, R = load_palette(os.path.join(HERE, "..", "..", "content", "art", "palette.txt"))


def tone(ramp, v, x=0, y=0):
    """Ramp entry for brightness v (0..1), ordered-dithered between neighbours."""
    n = len(ramp)
    s = max(0.0, min(0.999, v)) * (n - 1)
    k = int(s)
    if x is None:
        return ramp[min(n - 1, int(s + 0.5))]
    if k < n - 1 and (s - k) * 16 > BAYER[y & 3][x & 3] + 0.5:
        k += 1
    return ramp[k]


class Rand:
    """A small linear congruential generator: the art must not depend on Python's random."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s >> 8

    def below(self, n):
        return self.next() % n

    def unit(self):
        return (self.next() % 10000) / 10000.0


def hash2(x, y, seed=0):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFFFF


class Canvas:
    def __init__(self, w, h, fill=T):
        self.w, self.h = w, h
        self.px = bytearray([fill]) * (w * h)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return T

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h and c is not None:
            self.px[y * self.w + x] = c

    def rect(self, x0, y0, x1, y1, c):
        x0, y0, x1, y1 = (int(round(v)) for v in (x0, y0, x1, y1))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c(x, y) if callable(c) else c)

    def line(self, x0, y0, x1, y1, c, width=1):
        x0, y0, x1, y1 = (round(v) for v in (x0, y0, x1, y1))
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for dy in range(width):
                for dx in range(width):
                    ox, oy = dx - width // 2, dy - width // 2
                    self.set(x + ox, y + oy, c(x + ox, y + oy) if callable(c) else c)

    def poly(self, points, c):
        """Fills the polygon: pixels whose centres lie inside."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(max(0, math.ceil(a - 0.5)), min(self.w, math.floor(b - 0.5) + 1)):
                    self.set(x, y, c(x, y) if callable(c) else c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry - 1), int(cy + ry + 2)):
            for x in range(int(cx - rx - 1), int(cx + rx + 2)):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy < 1:
                    self.set(x, y, c(x, y) if callable(c) else c)

    def ball(self, cx, cy, rx, ry, ramp, lift=0.0, light=LIGHT, dither=True):
        """A shaded ellipsoid lit from the upper left."""
        def shade(x, y):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            dz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
            v = (dx * light[0] + dy * light[1] + dz * light[2]) * 0.75 + 0.3 + lift
            return tone(ramp, v, x if dither else None, y)
        self.ellipse(cx, cy, rx, ry, shade)

    def outline(self, c, inner=None):
        """Rings the opaque shape with colour c: every transparent pixel beside it."""
        src = bytes(self.px)
        w, h = self.w, self.h
        for y in range(h):
            for x in range(w):
                if src[y * w + x] != T:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < w and 0 <= ny < h and src[ny * w + nx] not in (T, c):
                        self.px[y * w + x] = c
                        break

    def blit(self, other, x0, y0, mirror=False):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y * other.w + (other.w - 1 - x if mirror else x)]
                if c != T:
                    self.set(x0 + x, y0 + y, c)

    def recolour(self, mapping):
        self.px = bytearray(mapping.get(c, c) for c in self.px)

    def frame(self):
        return self.w, self.h, bytes(self.px)
