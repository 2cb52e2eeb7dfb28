#!/usr/bin/env python3
"""Takes screenshots of the real game for an art review: the title, the opening, a town,
a field region, a dungeon, a battle of four heroes against four foes, the ending and game
over. Each scene is a crafted save continued from the title and one headless run.

usage: review_shots.py HEADLESS DATA_DIR OUT_DIR   (writes OUT_DIR/<scene>.png)
"""
import os
import shutil
import struct
import subprocess
import sys

HERO = 616
CONTINUE = ["key Space", "key Down", "key Enter", "key Enter", "wait 600"]


def state_with(install, map_number, x, y, party=1, facing=0, flags=()):
    state = bytearray(install)
    state[33:37] = bytes([facing, map_number, x, y])
    state[42] = party
    for h in range(party):
        o = 43 + HERO * h
        struct.pack_into("<hh", state, o + 12, 900, 900)       # hp: the scene must not end
        struct.pack_into("<h", state, o + 26, 1)               # attack: nor the battle
        state[o + 33] = 0
    for f in flags:
        state[f] = 1
    return state


def run(game, data, scratch, name, save, script):
    work = os.path.join(scratch, name)
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(data, work)
    if save is not None:
        with open(os.path.join(work, "save.000"), "wb") as f:
            f.write(save)
    with open(os.path.join(work, "script.txt"), "w") as f:
        f.write("\n".join(script) + "\nquit\n")
    subprocess.run([game, "--script", "script.txt", "--data", ".", "--trace", "trace.txt"],
                   cwd=work, check=True, stdout=subprocess.DEVNULL)
    return work


def battle_steps(game, data, scratch, install):
    """The first walk on the field that meets four enemies (the run is deterministic)."""
    save = state_with(install, 5, 31, 22, party=4, facing=2)
    for steps in range(1, 400):
        keys = ["key Left", "key Right"] * steps
        work = run(game, data, scratch, "battle", save, CONTINUE + keys[:steps] + ["wait 3000", "shot probe.png"])
        trace = open(os.path.join(work, "trace.txt"), encoding="utf-8").read()
        if "f.mid" in trace and foes_on(os.path.join(work, "probe.png")) == 4:
            return keys[:steps]
    raise SystemExit("no battle with four foes found")


def foes_on(png):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
    from field_png import read_png
    rows = read_png(png)
    count = 0
    for cx, cy in [(221, 122), (301, 122), (221, 162), (301, 162)]:
        # a figure stands in the cell when some pixel above its foot differs from the ground
        column = [rows[y][x] for y in range(cy - 30, cy - 2) for x in range(cx - 6, cx + 7, 3)]
        count += len(set(column)) > 6
    return count


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    game, data, out = (os.path.abspath(a) for a in sys.argv[1:])
    os.makedirs(out, exist_ok=True)
    scratch = os.path.join(out, "runs")
    install = open(os.path.join(data, "install.dta"), "rb").read()
    scenes = {
        "logo": (None, ["wait 1500", "shot logo.png"]),
        "title": (None, ["key Space", "wait 1500", "shot title.png"]),
        "opening": (None, ["key Space", "key Enter", "wait 5000", "shot opening.png"]),
        "town": (state_with(install, 9, 30, 50, facing=2), CONTINUE + ["key Up", "shot town.png"]),
        "field": (state_with(install, 5, 31, 22), CONTINUE + ["shot field.png"]),
        "dungeon": (state_with(install, 19, 25, 50, facing=2), CONTINUE + ["key Up", "shot dungeon.png"]),
        "ending": (state_with(install, 9, 30, 50, flags=[30]), CONTINUE + ["wait 6000", "shot ending.png"]),
    }
    for name, (save, script) in scenes.items():
        work = run(game, data, scratch, name, save, script)
        shutil.copy(os.path.join(work, name + ".png"), os.path.join(out, name + ".png"))
    steps = battle_steps(game, data, scratch, install)
    save = state_with(install, 5, 31, 22, party=4, facing=2)
    work = run(game, data, scratch, "battle", save, CONTINUE + steps + ["wait 3000", "shot battle.png"])
    shutil.copy(os.path.join(work, "battle.png"), os.path.join(out, "battle.png"))
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
