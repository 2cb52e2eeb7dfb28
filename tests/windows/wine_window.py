#!/usr/bin/env python3
"""wine_window.py -- ravmel.exe, the Windows window build, under Wine on Xvfb.

Usage: wine_window.py CHECK GAME HEADLESS DATA SCRATCH

GAME runs ravmel.exe under Wine (tests/windows/ravmel.sh); HEADLESS is the
Linux headless build, which records the keys and gives what is expected.
CHECK is one of:
  title    the opening's page in the window equals the headless screenshot,
           pixel for pixel (as tests/window/window_matches_headless.py checks
           the Linux window);
  save     keys that save into slot 1 leave the same save.000 as headless,
           and the title's "continue" loads it back into the same state;
  missing  without install.dta a new game shows the desktop's message box,
           with the game's Korean text, and the game waits behind it;
  page     the options page (F9) in the window equals the headless screenshot,
           pixel for pixel (as tests/window/window_comforts.py checks).
Skipped (exit 77) without Xvfb, xwd or xdotool.
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "window"))
import window_comforts as comforts  # noqa: E402
import window_matches_headless as window  # noqa: E402

SKIP = 77
SAVE_KEYS = ("key Space\nkey Enter\nwait 4000\nkey Space\nwait 500\n"
             "# the party menu: 저장하기, 데이타 1\nkey F8\nkey Down 2\nkey Enter\nkey Enter\n"
             "wait 300\nkey F10\nwait 500\n")
CONTINUE_KEYS = "# 이어서 하기, 데이타 1\nkey Space\nkey Down\nkey Enter\nkey Enter\nwait 300\nkey F10\nwait 500\n"
NEW_GAME_KEYS = "key Space\nkey Enter\nwait 3000\n"
MISSING_TEXT = "install.dta 화일이 없거나 짧아서 새 게임을 시작할수 없습니다"


def fresh_pack(data, where):
    shutil.rmtree(where, ignore_errors=True)
    shutil.copytree(data, where)
    for name in os.listdir(where):
        if name.startswith("save.") or name == "error.txt":
            os.remove(os.path.join(where, name))
    return where


def record(headless, script_text, pack, work, name, *extra):
    """Plays a key script headless, recording it; the recording's path."""
    script, keys = os.path.join(work, name + ".txt"), os.path.join(work, name + ".keys")
    with open(script, "w", encoding="utf-8") as f:
        f.write(script_text)
    subprocess.run([headless, "--script", script, "--data", pack, "--record", keys, *extra], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    return keys


def play_window(game, args, timeout=120):
    """Runs the window build on an X server of its own to its end."""
    xvfb, display = window.start_xvfb("1024x768")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    try:
        done = subprocess.run([game, "--windowed", "--scale", "1", *args], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
        assert done.returncode == 0, f"ravmel.exe ended with {done.returncode}"
    finally:
        xvfb.terminate()
        xvfb.wait()


def check_title(game, headless, data, work):
    keys, expected = window.headless_run(headless, data, work)
    window.compare(expected, *window.window_pixels(game, data, keys, work, 1, expected), 1)
    print("the opening's page in ravmel.exe matches the headless image")


def check_save(game, headless, data, work):
    expected = fresh_pack(data, os.path.join(work, "expected"))
    played = fresh_pack(data, os.path.join(work, "played"))
    keys = record(headless, SAVE_KEYS, expected, work, "save")
    play_window(game, ["--replay", keys, "--data", played])
    saved = os.path.join(played, "save.000")
    assert os.path.exists(saved), "ravmel.exe wrote no save.000 beside the data"
    want = open(os.path.join(expected, "save.000"), "rb").read()
    assert open(saved, "rb").read() == want, "ravmel.exe saved other bytes than the headless build"
    print(f"ravmel.exe saved slot 1: the same {len(want)} bytes as the headless build")
    state = os.path.join(work, "continued.state")
    keys = record(headless, CONTINUE_KEYS, expected, work, "continue")
    play_window(game, ["--replay", keys, "--data", played, "--final-state", state])
    assert open(state, "rb").read() == want, "the continued game is not the saved one"
    print("ravmel.exe loaded slot 1 back: the game goes on from the saved state")


def dialog_windows(display):
    """The X windows named as the game's windows are: its own and any dialog."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^ravmel$"],
                           env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return found.stdout.split()


def check_missing(game, headless, data, work):
    pack = fresh_pack(data, os.path.join(work, "missing"))
    os.remove(os.path.join(pack, "install.dta"))
    keys = record(headless, NEW_GAME_KEYS, pack, work, "newgame")
    trace = os.path.join(work, "missing.trace")
    xvfb, display = window.start_xvfb("1024x768")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([game, "--windowed", "--scale", "1", "--replay", keys, "--data", pack,
                             "--trace", trace], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 90
        shown = []
        while time.monotonic() < deadline and proc.poll() is None:
            told = os.path.exists(trace) and "messagebox" in open(trace, encoding="utf-8").read()
            shown = dialog_windows(display) if told else []
            if len(shown) >= 2:
                break
            time.sleep(0.2)
        assert proc.poll() is None, "ravmel.exe ended instead of showing the message"
        lines = [line for line in open(trace, encoding="utf-8") if " messagebox " in line]
        assert lines and MISSING_TEXT in lines[0], f"the message was not told: {lines}"
        assert len(shown) >= 2, "no message box appeared beside the game's window"
        print("without install.dta ravmel.exe shows the message box: " + lines[0].split(" | ", 1)[1].strip())
    finally:
        proc.kill()
        proc.wait()
        xvfb.terminate()
        xvfb.wait()


def check_page(game, headless, data, work):
    keys, expected = comforts.headless_page(headless, data, work)
    # Under Wine the window takes its time to come to the page.
    comforts.window_page(game, data, keys, expected, work, timeout=400)
    print("the options page in ravmel.exe matches the headless image")


def main():
    if len(sys.argv) != 6 or sys.argv[1] not in ("title", "save", "missing", "page"):
        sys.exit(__doc__)
    check, game, headless, data, work = sys.argv[1:6]
    if not all(shutil.which(tool) for tool in ("Xvfb", "xwd", "xdotool")):
        print("skipped: Xvfb, xwd and xdotool are needed")
        return SKIP
    os.makedirs(work, exist_ok=True)
    checks = {"title": check_title, "save": check_save, "missing": check_missing, "page": check_page}
    checks[check](game, headless, data, work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
