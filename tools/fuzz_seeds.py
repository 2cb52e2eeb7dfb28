#!/usr/bin/env python3
"""fuzz_seeds.py DATA_DIR OUT_DIR -- a seed corpus per fuzz target from the built pack.

Each target gets OUT_DIR/<target>/ with real files of the kind it reads, plus a
few small hand-made ones where the pack has none (scripts, recordings).
"""
import glob
import os
import struct

import inspect_save
import toolargs


def put(out, target, name, data):
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def files(data, *patterns):
    for pattern in patterns:
        for path in sorted(glob.glob(os.path.join(data, pattern))):
            with open(path, "rb") as f:
                yield os.path.basename(path), f.read()


def recording(runs):
    body = b"RVMLKEYS" + struct.pack("<HHI", 1, 0, 0)
    for polls, keys in runs:
        body += struct.pack("<IB", polls, len(keys)) + bytes(sorted(keys))
    return body


def wave(rate, bits, channels, samples):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def new_game_header(state):
    # The header a new game writes: map 9 at (30, 50), one hero.
    s = bytearray(state)
    for name, value in (("facing", 0), ("mapNumber", 9), ("posX", 30), ("posY", 50), ("returnMap", 5),
                        ("returnX", 39), ("returnY", 30), ("money", 100), ("partySize", 1)):
        inspect_save.put(s, name, value)
    return bytes(s)


def main():
    parser = toolargs.Parser(__doc__)
    toolargs.add_data_dir(parser)
    parser.add_argument("out", metavar="OUT_DIR", help="where the seeds go (build-fuzz/seeds)")
    args = parser.parse_args()
    data, out = args.data, args.out

    for name, b in files(data, "*.til"):
        put(out, "display_tileFile_fuzz", name, b)
    for name, b in files(data, "open*.dta", "end*.dta", "logo.dta", "dead.dta", "*.pcx"):
        put(out, "display_runLength_fuzz", name, b)
    for name, b in files(data, "*.pal"):
        put(out, "display_palette_fuzz", name, b)
    for name, b in files(data, "*.wav", "*.mid"):
        put(out, "sound_wave_fuzz", name, b)
    for name, b in files(data, "*.kdf"):
        put(out, "input_keyDefinitions_fuzz", name, b)
    put(out, "input_keyDefinitions_fuzz", "default.kdf", bytes([200, 208, 203, 205, 56, 29, 44, 45]))
    for name, b in files(data, "say.txt", "demo.txt"):
        # The target takes its key from the first four bytes.
        put(out, "widgets_textEntry_fuzz", name, b"001\n" + b)
        put(out, "widgets_textEntry_fuzz", "end-" + name, b[-4:] + b)
    for name, b in files(data, "[0-9].dta", "[0-9][0-9].dta", "field.dta"):
        # Position 30,30 facing 0, whole files.
        put(out, "field_loadMap_fuzz", name, bytes([30, 30, 0, 1]) + b)
    for name, b in files(data, "npc.dta"):
        # map 9's twenty characters, the block the target fuzzes
        block = b"".join(inspect_save.records(b, inspect_save.NPC)[9 * 20:10 * 20])
        put(out, "field_loadMap_fuzz", name, bytes([10, 10, 2, 0]) + block)
    for name, b in files(data, "item.dta", "awepon.dta", "dwepon.dta", "amagic.dta",
                         "dmagic.dta", "pilsal.dta", "hero.dta", "enemy.dta"):
        # Record 1, two enemies and a party of two, keys Enter, Enter, Down.
        put(out, "party_recordTables_fuzz", name, bytes([1, 0x12, 3, 0, 1, 5]) + b)
    for name, b in files(data, "install.dta"):
        put(out, "core_saveFile_fuzz", name, b)
        put(out, "core_saveFile_fuzz", "new-game", new_game_header(b))
        # Bytes past the state pick the keys it is played with: a walk right
        # and down, the command menu opened and left, the party menu.
        put(out, "core_saveFile_fuzz", "new-game-played",
            new_game_header(b) + bytes([3, 3, 3, 1, 1, 8, 9, 11, 12, 11, 2, 2, 0, 0, 13, 11]))
    scripts = {
        "walk": b"# walk\nkey Enter\nwait 500\nkey Up 3\nhold Left\nwait 100\nrelease Left\n"
                b"shot a.png\nstate a.txt\nquit\n",
        "keys": b"key F10\nkey Space 2\nkey Esc\nkey KP8\nwait 0\n",
        "crlf": b"key Enter\r\nwait 10\r\n",
    }
    for name, b in scripts.items():
        put(out, "platform_keyScript_fuzz", name, b)
    put(out, "platform_keyRecording_fuzz", "empty", recording([]))
    settings = {
        "all": b"fullscreen = no\nscale = 2\nsoundfont = /usr/share/sounds/sf2/x.sf2\n"
               b"music_volume = 80\neffect_volume = 100\n",
        "bad": b"\xef\xbb\xbf# c\nscale = 99\nnothing\nfullscreen = maybe\r\nx = 1\n",
    }
    for name, b in settings.items():
        put(out, "core_settings_fuzz", name, b)
    user_dirs = {
        "home": b'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_PICTURES_DIR="$HOME/Pictures"\n',
        "absolute": b"# comment\n  XDG_PICTURES_DIR=/srv/pictures  \n",
        "unquoted": b'XDG_PICTURES_DIR="$HOME\nXDG_PICTURES_DIR=""\n',
    }
    for name, b in user_dirs.items():
        put(out, "core_userDirs_fuzz", name, b)
    for name, b in files(data, "*.wav"):
        # The device the game opens (44100 Hz, 16-bit, stereo) and a small one.
        put(out, "platform_waveConversion_fuzz", name, bytes([0]) + b)
        put(out, "platform_waveConversion_fuzz", "small-" + name, bytes([1]) + b)
    put(out, "platform_waveConversion_fuzz", "low-rate", bytes([0]) + wave(1000, 8, 1, bytes(range(256)) * 8))
    put(out, "platform_waveConversion_fuzz", "six-channels", bytes([2]) + wave(48000, 32, 6, bytes(24 * 100)))
    put(out, "platform_keyRecording_fuzz", "walk", recording([(5, []), (3, [28]), (10, [200, 203]), (1, [])]))


if __name__ == "__main__":
    main()
