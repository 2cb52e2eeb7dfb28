#!/usr/bin/env python3
"""Takes screenshots of the real game for an art review: the title, the opening, the first
screen of a new game, towns (a gate seen from inside, the harbour), field regions (the
mountains), dungeons, a battle of four heroes against four foes, the same battle with every
figure in its hurt pose, two ending pictures and game over. Each scene is a crafted save
continued from the title (or a new game) and one headless run.

usage: review_shots.py HEADLESS DATA_DIR OUT_DIR   (writes OUT_DIR/<scene>.png)

docs/contact-sheet.png is made from them with
  contact_sheet.py docs/contact-sheet.png --columns 4 --scale 2 OUT_DIR/{title,start,gate,
  harbour,village,mountains,dungeon,cave,battle,hurt,ending,ending3}.png
"""
import os
import shutil
import subprocess
import sys

import toolargs
from inspect_save import ENEMY, get, nth_record, put, put_nth_record, size_of

CONTINUE = ["key Space", "key Down", "key Enter", "key Enter", "wait 600"]


def state_with(install, map_number, x, y, party=1, facing=0, flags=()):
    state = bytearray(install)
    for name, value in (("facing", facing), ("mapNumber", map_number), ("posX", x), ("posY", y),
                        ("partySize", party)):
        put(state, name, value)
    for h in range(party):
        put(state, f"heroes[{h}].hp", 900)          # the scene must not end
        put(state, f"heroes[{h}].hpMax", 900)
        put(state, f"heroes[{h}].attack", 1)        # nor the battle
        put(state, f"heroes[{h}].status", 0)
    for f in flags:
        put(state, f"eventFlags[{f}]", 1)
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


def battle_walk(game, data, scratch, save):
    """Keys that walk the field until a battle against four enemies has begun. The three
    characters of region 7 draw random numbers as they wander, so waiting a little longer
    before the walk meets other foes; the run is deterministic, so the wait found always
    leads to the same battle."""
    walk = ["key Left", "key Right"] * 60
    for wait in range(0, 20000, 170):
        script = CONTINUE + [f"wait {wait}"] + walk + ["wait 2000"]
        work = run(game, data, scratch, "battle", save, script + ["shot probe.png"])
        trace = open(os.path.join(work, "trace.txt"), encoding="utf-8").read()
        if "f.mid" in trace and foes_on(os.path.join(work, "probe.png")) == 4:
            return script
    raise SystemExit("no battle with four foes found")


def hurt_pack(data, scratch):
    """A copy of the pack whose foes stand in their hurt frames (each enemy type's figure
    moved on to its third frame), and a save whose heroes do (figure 16h, the hurt frame,
    with a weapon of class 1): a hurt frame flashes for less than half a second between two
    reads of the keys, too short for a script to catch, so the battle is shown posed."""
    out = os.path.join(scratch, "hurt-data")
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(data, out)
    path = os.path.join(out, "enemy.dta")
    table = bytearray(open(path, "rb").read())
    for t in range(1, len(table) // size_of(ENEMY)):
        foe = bytearray(nth_record(table, ENEMY, t))
        put(foe, "figure", 64 + 3 * (t - 1) + 2, ENEMY)
        put_nth_record(table, ENEMY, t, foe)
    open(path, "wb").write(table)
    return out


def hurt_save(save):
    state = bytearray(save)
    for h in range(get(state, "partySize")):
        put(state, f"heroes[{h}].battleFigure", 16 * h)
        put(state, f"heroes[{h}].weapon.kind", 1)
    return bytes(state)


def foes_on(png):
    """Enemies standing in the four cells of the enemies' side: their dark outline (palette
    entry 136) appears nowhere on the battle grounds."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from contact_sheet import read_png
    _, _, rows = read_png(png)
    def dark_outline(px):  # (12, 12, 32), perhaps a step short of full brightness
        return 9 <= px[0] <= 12 and 9 <= px[1] <= 12 and 29 <= px[2] <= 32
    count = 0
    for cx, bottom in [(221, 122), (301, 122), (221, 162), (301, 162)]:
        found = any(dark_outline(rows[y][x * 3:x * 3 + 3])
                    for y in range(bottom - 40, bottom - 6) for x in range(cx - 18, cx + 18))
        count += found
    return count


def main():
    parser = toolargs.Parser(__doc__)
    toolargs.add_headless(parser)
    toolargs.add_data_dir(parser)
    parser.add_argument("out", metavar="OUT_DIR", help="where OUT_DIR/<scene>.png go")
    args = parser.parse_args()
    game, data, out = (os.path.abspath(a) for a in (args.headless, args.data, args.out))

    os.makedirs(out, exist_ok=True)
    scratch = os.path.join(out, "runs")
    install = open(os.path.join(data, "install.dta"), "rb").read()
    scenes = {
        "logo": (None, ["wait 1500", "shot logo.png"]),
        "title": (None, ["key Space", "wait 1500", "shot title.png"]),
        "opening": (None, ["key Space", "key Enter", "wait 5000", "shot opening.png"]),
        "town": (state_with(install, 9, 30, 50, facing=2), CONTINUE + ["key Up", "shot town.png"]),
        "village": (state_with(install, 10, 25, 25, facing=2), CONTINUE + ["shot village.png"]),
        "field": (state_with(install, 5, 31, 22), CONTINUE + ["shot field.png"]),
        "coast": (state_with(install, 2, 10, 4), CONTINUE + ["shot coast.png"]),
        "dungeon": (state_with(install, 19, 25, 50, facing=2), CONTINUE + ["key Up", "shot dungeon.png"]),
        "ending": (state_with(install, 9, 30, 50, flags=[30]), CONTINUE + ["wait 6000", "shot ending.png"]),
        "ending3": (state_with(install, 9, 30, 50, flags=[30]),
                    CONTINUE + ["wait 6000", "key Enter", "wait 5000", "key Enter", "wait 5000", "shot ending3.png"]),
        "start": (None, ["key Space", "key Enter", "key Enter", "key Enter", "wait 800", "shot start.png"]),
        "gate": (state_with(install, 15, 25, 50, facing=4), CONTINUE + ["shot gate.png"]),
        "harbour": (state_with(install, 11, 44, 28, facing=2), CONTINUE + ["shot harbour.png"]),
        "cave": (state_with(install, 23, 25, 27, facing=2), CONTINUE + ["shot cave.png"]),
        "mountains": (state_with(install, 2, 10, 4), CONTINUE + ["shot mountains.png"]),
    }
    for name, (save, script) in scenes.items():
        work = run(game, data, scratch, name, save, script)
        shutil.copy(os.path.join(work, name + ".png"), os.path.join(out, name + ".png"))
    save = state_with(install, 7, 32, 28, party=4, facing=2)
    battle = battle_walk(game, data, scratch, save)
    work = run(game, data, scratch, "battle", save, battle + ["shot battle.png"])
    shutil.copy(os.path.join(work, "battle.png"), os.path.join(out, "battle.png"))
    work = run(game, hurt_pack(data, scratch), scratch, "hurt", hurt_save(save), battle + ["shot hurt.png"])
    shutil.copy(os.path.join(work, "hurt.png"), os.path.join(out, "hurt.png"))
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
