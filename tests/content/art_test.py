#!/usr/bin/env python3
"""The built art joins and fits where the game draws it: ground tiles leave no holes
between neighbours, figures stand on their cells, battle grounds join their two copies,
and no sprite is so large that the game would skip drawing it.

usage: art_test.py DATA_DIR"""
import os
import struct
import sys
import unittest

DATA = None
T = 255


def frames(name):
    blob = open(os.path.join(DATA, name), "rb").read()
    out, at = [], 30
    while at + 6 <= len(blob):
        w, h, _ = struct.unpack_from("<hhh", blob, at)
        out.append((w, h, blob[at + 6:at + 6 + w * h]))
        at += 6 + w * h
    return out


def opaque_bottom(w, h, px, ignore=(T,)):
    """The lowest row holding a pixel not in ignore."""
    for y in range(h - 1, -1, -1):
        if any(px[y * w + x] not in ignore for x in range(w)):
            return y
    return -1


class GroundJoins(unittest.TestCase):
    def test_flat_tiles_cover_the_ground_between_neighbours(self):
        # Lay a 5x5 patch of each tile as the field view does and look at the middle cell's
        # diamond: a hole there shows the black background between tiles of one kind.
        for n, (w, h, px) in enumerate(frames("land.til")):
            with self.subTest(tile=n):
                screen = {}
                for i in range(5):
                    for j in range(5):
                        ax, ay = (j - i) * 16 + 100, (i + j) * 8 + 100
                        for y in range(h):
                            for x in range(w):
                                if px[y * w + x] != T:
                                    screen[(ax - w // 2 + x, ay - h + y)] = True
                cx, by = 100, 132  # the middle cell (2, 2)
                holes = [(x, y) for y in range(by - 16, by) for x in range(cx - 16, cx + 16)
                         if abs(2 * (x - cx + 16) - 31) + 2 * abs(2 * (y - by + 16) - 15) < 32
                         and (x, y) not in screen]
                self.assertEqual(holes, [], "pixels of the diamond left uncovered")

    def test_tiles_are_drawn_even_in_the_top_corner_of_the_view(self):
        # The top cell anchors 60 pixels below the screen's edge; a taller sprite would not
        # be drawn at all there.
        for n, (w, h, _) in enumerate(frames("land.til")):
            self.assertLessEqual(h, 60, f"tile {n}")


class FiguresStand(unittest.TestCase):
    def test_walking_figures_keep_their_feet_on_one_row(self):
        # Soles on row 26 (their outline on 27) put a figure, drawn 2 pixels above its
        # cell's lower corner, on the middle of the cell; the shadow (colour 0) may reach
        # lower. The spirit floats.
        spirit = range(80, 84)
        sets = frames("hero.til") + frames("man1.til") + frames("man2.til") + frames("man3.til")
        self.assertEqual(len(sets), 88)
        for n, (w, h, px) in enumerate(sets):
            if n in spirit:
                continue
            with self.subTest(frame=n):
                self.assertEqual(opaque_bottom(w, h, px, (T, 0)), 27)

    def test_battle_sprites_fit_every_cell_of_the_grid(self):
        # A sprite reaching past the screen edge is skipped, so a figure must fit at the
        # highest row (its foot at y 122) and the outermost columns (x 221 and 461).
        names = [f"war{k}.til" for k in range(1, 5)] + [f"enemy{k}.til" for k in range(1, 5)]
        for name in names:
            for n, (w, h, _) in enumerate(frames(name)):
                with self.subTest(sheet=name, frame=n):
                    self.assertLessEqual(h, 122)
                    self.assertLessEqual(w // 2, 221)
                    self.assertLessEqual(461 - w // 2 + w, 640)


class HurtFrames(unittest.TestCase):
    def test_hurt_frames_are_poses_in_the_figures_own_colours(self):
        # A hurt frame (a hero's frame 0, an enemy's third) is the figure reeling from a
        # blow, not its rest frame washed one colour: most colours of the rest frame are
        # still there, and the shape is not the rest frame's.
        pairs = [(f"war{k}.til", 0, 1) for k in range(1, 5)]
        for name, types in (("enemy1.til", 7), ("enemy2.til", 6), ("enemy3.til", 8), ("enemy4.til", 1)):
            pairs += [(name, 3 * t + 2, 3 * t) for t in range(types)]
        for name, hurt, rest in pairs:
            with self.subTest(sheet=name, frame=hurt):
                hw, hh, hp = frames(name)[hurt]
                rw, rh, rp = frames(name)[rest]
                rest_colours = set(rp) - {T, 0}
                kept = len(rest_colours & set(hp)) / len(rest_colours)
                self.assertGreater(kept, 0.5, "the hurt frame has lost the figure's colours")
                same = (hw, hh) == (rw, rh) and all((a == T) == (b == T) for a, b in zip(hp, rp))
                self.assertFalse(same, "the hurt frame has the rest frame's very shape")


class BattleGround(unittest.TestCase):
    def test_both_copies_are_drawn_and_join(self):
        # Each ground frame is drawn at (241, 172) and again at (401, 172): both copies
        # must lie on screen, and the frame must repeat every 160 pixels so that the
        # second copy continues the first without a seam.
        for g, (w, h, px) in enumerate(frames("fback.til")):
            with self.subTest(ground=g):
                self.assertGreaterEqual(241 - w // 2, 0)
                self.assertLessEqual(401 - w // 2 + w, 640)
                self.assertLessEqual(h, 172)
                seams = [(x, y) for y in range(h) for x in range(w - 160)
                         if px[y * w + x] != px[y * w + x + 160]]
                self.assertEqual(seams[:5], [])


if __name__ == "__main__":
    DATA = sys.argv.pop(1)
    unittest.main()
