#!/usr/bin/env python3
"""window_full_screen.py -- full screen shows the whole picture on a bare X server.

Usage: window_full_screen.py GAME HEADLESS DATA SCRATCH

Under Xvfb with no window manager the game starts full screen (its default)
on the opening's story page, recorded headless. The whole screen, read back
from the X server, must hold the headless image at the largest whole scale
that fits, centred on black; Alt+Enter must give the 640x480 window with the
same image, and Alt+Enter again the full screen. Skipped (exit 77) without
Xvfb, xwd or xdotool.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import window_matches_headless as match  # noqa: E402

SKIP = 77
SCREEN = (1280, 1024)


def xwd(env, *what):
    dump = subprocess.run(["xwd", "-silent", *what], env=env, check=True, capture_output=True).stdout
    return match.read_xwd(dump)


def expect_full_screen(expected, env, when):
    width, height, rows = xwd(env, "-root")
    assert (width, height) == SCREEN, f"{when}: the screen is {width}x{height}"
    scale = min(SCREEN[0] // 640, SCREEN[1] // 480)
    left, top = (SCREEN[0] - 640 * scale) // 2, (SCREEN[1] - 480 * scale) // 2
    for y in list(range(top)) + list(range(top + 480 * scale, height)):
        assert rows[y] == bytes(width * 3), f"{when}: row {y} of the border is not black"
    picture = [row[left * 3:(left + 640 * scale) * 3] for row in rows[top:top + 480 * scale]]
    assert all(row[:left * 3] == bytes(left * 3) and row[(left + 640 * scale) * 3:] ==
               bytes((width - left - 640 * scale) * 3) for row in rows[top:top + 480 * scale]), \
        f"{when}: the sides are not black"
    match.compare(expected, 640 * scale, 480 * scale, picture, scale)


def expect_window(expected, env, when):
    width, height, rows = xwd(env, "-name", "ravmel")
    match.compare(expected, width, height, rows, 1)


def alt_enter(env):
    subprocess.run(["xdotool", "key", "alt+Return"], env=env, check=True)


def start_full_screen(game, keys, data, work, name):
    """A new X server of SCREEN's size and the game replaying `keys` on it at
    its default, full screen, with no settings file of the machine's:
    (server, environment, trace path, game process)."""
    xvfb, display = match.start_xvfb(f"{SCREEN[0]}x{SCREEN[1]}")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    trace = os.path.join(work, name + ".trace")
    if os.path.exists(trace):
        os.remove(trace)
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    proc = subprocess.Popen([game, "--replay", keys, "--data", data, "--trace", trace],
                            env=dict(env, HOME=home, XDG_CONFIG_HOME=home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return xvfb, env, trace, proc


def pointer_to_middle(env):
    """The pointer decides where keys go on a server without a window manager."""
    subprocess.run(["xdotool", "mousemove", str(SCREEN[0] // 2), str(SCREEN[1] // 2)], env=env,
                   check=True)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game, headless, data, work = sys.argv[1:5]
    if not all(shutil.which(tool) for tool in ("Xvfb", "xwd", "xdotool")):
        print("skipped: Xvfb, xwd and xdotool are needed")
        return SKIP
    os.makedirs(work, exist_ok=True)
    keys, expected = match.headless_run(headless, data, work)
    xvfb, env, trace, proc = start_full_screen(game, keys, data, work, "full")
    try:
        match.wait_for_page(proc, trace)
        assert proc.poll() is None, "the game ended early"
        pointer_to_middle(env)
        match.eventually(lambda: expect_full_screen(expected, env, "at the start"))
        print("full screen: the whole picture, centred")
        alt_enter(env)
        match.eventually(lambda: expect_window(expected, env, "after Alt+Enter"))
        print("Alt+Enter: the 640x480 window")
        alt_enter(env)
        match.eventually(lambda: expect_full_screen(expected, env, "after Alt+Enter twice"))
        print("Alt+Enter again: full screen, the whole picture")
        assert proc.poll() is None, "the game ended early"
    finally:
        proc.kill()
        proc.wait()
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
