#!/usr/bin/env python3
"""The data inspectors: round trips byte for byte on the free pack, the
say.txt lookup against the game's reading rules, the pictures they draw.

  inspectors_test.py TOOLS_DIR DATA_DIR SCRATCH_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import unittest

TOOLS, DATA, SCRATCH = sys.argv[1:4]
sys.path.insert(0, TOOLS)
import inspect_formats as fmt  # noqa: E402
import inspect_save  # noqa: E402
import inspect_say  # noqa: E402


def run(tool, *args):
    return subprocess.run([sys.executable, os.path.join(TOOLS, tool), *args],
                          capture_output=True, text=True)


def scratch(name):
    path = os.path.join(SCRATCH, name)
    os.makedirs(SCRATCH, exist_ok=True)
    return path


class Pictures(unittest.TestCase):
    def test_every_picture_of_the_pack_comes_back_byte_for_byte(self):
        for name in ["logo.dta", "open1.dta", "open2.dta", "dead.dta", "end1.dta", "end2.dta",
                     "end3.dta", "end4.dta", "back.pcx"]:
            with self.subTest(name):
                png, back = scratch(name + ".png"), scratch(name + ".back")
                self.assertEqual(run("inspect_picture.py", "to-png", os.path.join(DATA, name), png).returncode, 0)
                self.assertEqual(run("inspect_picture.py", "from-png", png, back,
                                     "--palette", os.path.join(DATA, "112.pal")).returncode, 0)
                self.assertEqual(fmt.read(back), fmt.read(os.path.join(DATA, name)))

    def test_a_picture_painted_elsewhere_in_rgb_takes_the_nearest_colours(self):
        colours = fmt.palette(fmt.read(os.path.join(DATA, "112.pal")))
        pixels = bytes((x // 64 + 16 * (y // 48)) % 255 for y in range(480) for x in range(640))
        rgb = b"".join(bytes(colours[p]) for p in pixels)
        png, out = scratch("painted.png"), scratch("painted.dta")
        fmt.write(png, fmt.png_rgb(640, 480, rgb))
        self.assertEqual(run("inspect_picture.py", "from-png", png, out, "--palette",
                             os.path.join(DATA, "112.pal")).returncode, 0)
        _, decoded, trailing, coded = fmt.decode_rle(fmt.read(out))
        self.assertEqual(coded, 640 * 480)
        self.assertEqual(trailing, b"")
        self.assertEqual([colours[p] for p in decoded], [colours[p] for p in pixels])

    def test_short_and_foreign_files_are_refused_or_shown_as_far_as_they_go(self):
        short = scratch("short.dta")
        fmt.write(short, fmt.read(os.path.join(DATA, "logo.dta"))[:300])
        png = scratch("short.png")
        result = run("inspect_picture.py", "to-png", short, png)
        self.assertEqual(result.returncode, 0)
        self.assertIn("codes only", result.stdout)
        back = scratch("short.back")
        run("inspect_picture.py", "from-png", png, back)
        self.assertEqual(fmt.read(back), fmt.read(short))
        fmt.write(short, b"tiny")
        self.assertIn("128-byte header", run("inspect_picture.py", "to-png", short, png).stderr)
        self.assertIn("not a PNG", run("inspect_picture.py", "from-png", short, back).stderr)


class Saves(unittest.TestCase):
    def test_the_new_game_file_and_odd_bytes_come_back_byte_for_byte(self):
        base = bytearray(fmt.read(os.path.join(DATA, "install.dta")))
        odd = bytearray(base)
        odd[45:55] = b"AB\0garbage"          # bytes after a name's end
        odd[43 + 616 + 2:43 + 616 + 4] = b"\xff\xfe"  # not cp949
        odd[40:42] = struct.pack("<h", -2)   # money below zero
        for label, blob in [("install", base), ("odd", odd)]:
            with self.subTest(label):
                text = inspect_save.to_text(bytes(blob))
                self.assertEqual(inspect_save.from_text(text), bytes(blob))
        src, txt, back = scratch("slot.bin"), scratch("slot.txt"), scratch("slot.back")
        fmt.write(src, bytes(odd))
        self.assertEqual(run("inspect_save.py", "to-text", src, txt).returncode, 0)
        self.assertEqual(run("inspect_save.py", "from-text", txt, back).returncode, 0)
        self.assertEqual(fmt.read(back), bytes(odd))

    def test_an_edited_field_lands_at_its_offset(self):
        text = inspect_save.to_text(fmt.read(os.path.join(DATA, "install.dta")))
        text = text.replace("money = 0", "money = 1234").replace('heroes[0].name = "바우"', 'heroes[0].name = "가람"')
        blob = inspect_save.from_text(text + "posX = 12\n")
        self.assertEqual(blob[40:42], b"\xd2\x04")
        self.assertEqual(blob[35], 12)
        self.assertEqual(blob[45:55], "가람".encode("cp949").ljust(10, b"\0"))

    def test_fields_by_name_sit_where_the_engine_lays_them_out(self):
        # The offsets of the engine's static_asserts, reached through the names.
        for name, offset in [("money", 40), ("partySize", 42), ("heroes[0].name", 45),
                             ("heroes[1].hp", 43 + 616 + 12), ("weaponBag[0].kind", 3087 + 10),
                             ("defenceSpellBag[0].kind", 2717 + 14), ("inventory[19].count", 4206)]:
            with self.subTest(name):
                self.assertEqual(inspect_save.place(name)[1], offset)
        blob = bytearray(fmt.read(os.path.join(DATA, "install.dta")))
        inspect_save.put(blob, "money", -2)
        inspect_save.put(blob, "heroes[3].name", "가람")
        inspect_save.put(blob, "eventFlags[29]", 1)
        self.assertEqual(blob[40:42], b"\xfe\xff")
        self.assertEqual(inspect_save.get(blob, "money"), -2)
        self.assertEqual(inspect_save.text(blob, "heroes[3].name"), "가람")
        self.assertEqual(blob[29], 1)
        with self.assertRaises(KeyError):
            inspect_save.get(blob, "heroes[4].hp")

    def test_records_and_lists_by_name_cover_their_bytes(self):
        # (name, offset, size): a list, a record in a list, a record in a record, a field.
        for name, offset, size in [("eventFlags", 0, 33), ("heroes", 43, 4 * 616), ("heroes[1]", 43 + 616, 616),
                                   ("heroes[0].armour", 43 + 51, 15), ("heroes[1].defenceSpells[2]", 43 + 616 + 396 + 44, 22),
                                   ("inventory[19]", 4207 - 18, 18), ("money", 40, 2)]:
            with self.subTest(name):
                self.assertEqual(inspect_save.span(name)[1:], (offset, size))
        blob = bytearray(fmt.read(os.path.join(DATA, "install.dta")))
        hero = inspect_save.record(blob, "heroes[0]")
        self.assertEqual(inspect_save.text(hero, "name", inspect_save.HERO), "바우")
        inspect_save.put_record(blob, "heroes[2]", hero)
        self.assertEqual(inspect_save.text(blob, "heroes[2].name"), "바우")
        self.assertEqual(inspect_save.record(blob, "heroes[2].weapon"), inspect_save.record(blob, "heroes[0].weapon"))
        spell = inspect_save.blank(inspect_save.DEFENCE)
        inspect_save.put(spell, "learnCost", 300, inspect_save.DEFENCE)
        self.assertEqual(spell[18:20], struct.pack("<h", 300))
        skills = inspect_save.entries(blob, "heroes[1].skills")
        self.assertEqual([len(s) for s in skills], [15] * 5)
        self.assertEqual(skills[4], bytes(blob[43 + 616 + 111 + 60:43 + 616 + 111 + 75]))
        table = bytes(range(18)) * 2 + bytes(5)  # two item records and a cut-off third
        self.assertEqual(inspect_save.nth_record(table, inspect_save.INVENTORY, 1), bytes(range(18)))
        self.assertEqual(inspect_save.records(table, inspect_save.INVENTORY), [bytes(range(18))] * 2)
        written = bytearray(table)
        inspect_save.put_nth_record(written, inspect_save.INVENTORY, 1, bytes(18))
        self.assertEqual(written, bytes(range(18)) + bytes(18) + bytes(5))
        for bad, error in [(lambda: inspect_save.put_record(blob, "heroes[1]", hero[:-1]), ValueError),
                           (lambda: inspect_save.nth_record(table, inspect_save.INVENTORY, 2), IndexError),
                           (lambda: inspect_save.put_nth_record(written, inspect_save.INVENTORY, 2, bytes(18)),
                            IndexError),
                           (lambda: inspect_save.put_nth_record(written, inspect_save.INVENTORY, 0, bytes(17)),
                            ValueError),
                           (lambda: inspect_save.entries(blob, "heroes[1].weapon"), KeyError),
                           (lambda: inspect_save.get(blob, "heroes[1]"), KeyError),
                           (lambda: inspect_save.get(spell, "hp", inspect_save.DEFENCE), KeyError)]:
            with self.subTest(error.__name__), self.assertRaises(error):
                bad()

    def test_bad_lines_are_named_and_nothing_is_written(self):
        for line, want in [("money = 40000", "outside -32768..32767"), ("nothing = 1", "no field 'nothing'"),
                           ('heroes[0].name = "가나다라마바"', "do not fit"), ("posX 3", "expected"),
                           ("heroes[0].name = bare", "quoted")]:
            with self.subTest(line):
                with self.assertRaises(ValueError) as caught:
                    inspect_save.from_text("# ok\n" + line + "\n")
                self.assertIn("line 2", str(caught.exception))
                self.assertIn(want, str(caught.exception))
        txt, out = scratch("bad.txt"), scratch("bad.out")
        fmt.write(txt, b"money = x\n")
        self.assertEqual(run("inspect_save.py", "from-text", txt, out).returncode, 1)
        self.assertFalse(os.path.exists(out))


class Say(unittest.TestCase):
    def lookup(self, image, key):
        header, shown = inspect_say.find_entry(image, key)
        return (header[0] if header else None), [b for _, b in shown]

    def test_the_game_s_reading_rules(self):
        long_line = b"x" * 100 + b"\n"
        cases = [
            ("first line holding the id", b"1001\nA\n.\n001\nB\n.\n", "001", 1, [b"A"]),
            ("inside a longer id", b"061a\nA\n.\n061\nB\n.\n", "061", 1, [b"A"]),
            ("first text line always shown", b"002\n.dot\nnext\n.\n", "002", 1, [b".dot", b"next"]),
            ("carriage returns read as one", b"003\r\nhi\r\n.\r\n", "003", 1, [b"hi"]),
            ("long lines come in pieces", b"004\n" + long_line + b".\n", "004", 1,
             [b"x" * 78, b"x" * 21]),
            ("a NUL ends the piece", b"005\nab\0cd\n.\n", "005", 1, [b"a"]),
            ("no full stop: to the end", b"006\nlast", "006", 1, [b"las"]),
            ("missing", b"007\nA\n.\n", "008", None, []),
        ]
        for label, image, key, line, shown in cases:
            with self.subTest(label):
                self.assertEqual(self.lookup(image, key), (line, shown))

    def test_the_command_names_the_header_warns_and_fails_for_a_missing_id(self):
        say = scratch("say.txt")
        fmt.write(say, "061a\n청년: 안녕\n.\n".encode("cp949") + b"070\n" + b"y" * 75 + b"\n.\n")
        result = run("inspect_say.py", say, "061", "070")
        self.assertEqual(result.returncode, 0)
        self.assertIn("061: header at line 1: 061a", result.stdout)
        self.assertIn("청년: 안녕", result.stdout)
        self.assertIn("inside '061a'", result.stdout)
        self.assertIn("75 bytes, the window shows 72", result.stdout)
        self.assertEqual(run("inspect_say.py", os.path.join(DATA, "say.txt"), "001", "999").returncode, 1)


class Drawings(unittest.TestCase):
    def test_contact_sheet_and_map_region_have_the_sizes_asked_for(self):
        sheet = scratch("war1.png")
        result = run("inspect_sprites.py", os.path.join(DATA, "war1.til"), sheet, "--columns", "4", "--scale", "1")
        self.assertEqual(result.returncode, 0, result.stderr)
        frames = fmt.til_frames(fmt.read(os.path.join(DATA, "war1.til")))[0]
        self.assertEqual(result.stdout.count("frame "), len(frames))
        w, h, _, _, _, _ = fmt.read_png(fmt.read(sheet))
        cell_w = max(f[0] for f in frames) + 4
        self.assertEqual(w, 4 * cell_w)
        region = scratch("map.png")
        self.assertEqual(run("inspect_map.py", DATA, "9", region, "60", "60", "70", "62",
                             "--cell", "10").returncode, 0)
        w, h, _, pixels, _, _ = fmt.read_png(fmt.read(region))
        self.assertEqual((w, h), (110, 30))
        self.assertEqual(pixels[-3:], b"\0\0\0")  # beyond the map's edge
        self.assertNotEqual(run("inspect_map.py", DATA, "27", region).returncode, 0)


if __name__ == "__main__":
    shutil.rmtree(SCRATCH, ignore_errors=True)
    unittest.main(argv=[sys.argv[0]], verbosity=1)
