#!/usr/bin/env python3
"""window_comforts.py -- the window shows the options page exactly as the headless build draws it.

Usage: window_comforts.py GAME HEADLESS DATA SCRATCH

Records a run headless (the title, a new game, the opening's page, then F9)
with a screenshot of the options page, replays the recording in a window
under Xvfb, and compares the window's pixels with the screenshot once the
trace says the page is open. Skipped (exit 77) without Xvfb or xwd.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import window_matches_headless as match  # noqa: E402

SKIP = 77
# The page stays open for the rest of the recording.
SCRIPT = "key Space\nkey Enter\nwait 9000\nkey Space\nwait 2000\nkey F9\nkey Down 3\nwait 200\nshot {shot}\nwait 60000\n"


def headless_page(headless, data, work):
    # As the window below: its page shows this run's window and scale.
    return match.headless_run(headless, data, work, SCRIPT, "page", ("--windowed", "--scale", "1"))


def window_page(game, data, keys, expected, work, timeout=60):
    """The window's pixels once the options page is up, read again until they
    are the headless build's (at most a few seconds); fails as last read."""
    xvfb, display = match.start_xvfb("1000x800")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    trace = os.path.join(work, "window.trace")
    if os.path.exists(trace):
        os.remove(trace)
    proc = subprocess.Popen([game, "--windowed", "--scale", "1", "--replay", keys, "--data", data,
                             "--trace", trace], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and proc.poll() is None:
            with open(trace) if os.path.exists(trace) else open(os.devnull) as f:
                events = [line.split(maxsplit=1)[1:] for line in f]
            downs = sum(1 for e in events if e and e[0].startswith("key 208 down"))
            if ["options open\n"] in events and downs >= 3:
                break
            time.sleep(0.05)
        else:
            raise AssertionError("the window never opened the options page")
        assert proc.poll() is None, "the window build ended early"

        def shown():
            dump = subprocess.run(["xwd", "-silent", "-name", "ravmel"], env=env, check=True,
                                  capture_output=True).stdout
            match.compare(expected, *match.read_xwd(dump), 1)
        match.eventually(shown)
    finally:
        proc.kill()
        proc.wait()
        xvfb.terminate()
        xvfb.wait()


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game, headless, data, work = sys.argv[1:5]
    if not shutil.which("Xvfb") or not shutil.which("xwd"):
        print("skipped: Xvfb and xwd are needed")
        return SKIP
    os.makedirs(work, exist_ok=True)
    keys, expected = headless_page(headless, data, work)
    window_page(game, data, keys, expected, work)
    print("the window shows the options page as the headless build draws it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
