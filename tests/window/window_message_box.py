#!/usr/bin/env python3
"""window_message_box.py -- a message box's helper process is the game's, not a second game.

Usage: window_message_box.py GAME HEADLESS DATA SCRATCH

A missing data file makes the window build show a message box; SDL shows it
from a process of its own. That process must not carry the game's handler of
SIGTERM and SIGINT (the default action instead), and it must end with the
game: after a SIGTERM to the game (stuck in the box, it is ended by its
alarm), no helper is left on the screen. Skipped (exit 77) without Xvfb.
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import window_matches_headless as match  # noqa: E402

SKIP = 77


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def caught_signals(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("SigCgt:"):
                return int(line.split()[1], 16)
    return 0


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_until(test, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if test():
            return True
        time.sleep(0.05)
    return test()


def main():
    game, _headless, data, work = sys.argv[1:5]
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is needed")
        return SKIP
    shutil.rmtree(work, ignore_errors=True)
    pack = os.path.join(work, "pack")
    shutil.copytree(data, pack)
    os.remove(os.path.join(pack, "o.mid"))
    trace = os.path.join(work, "run.trace")
    xvfb, display = match.start_xvfb("1024x768")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([game, "--windowed", "--data", pack, "--trace", trace], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    helpers = []
    try:
        def shown():
            with open(trace) as f:
                return "messagebox" in f.read()
        assert wait_until(lambda: os.path.exists(trace) and shown(), 60), "no message box"
        assert wait_until(lambda: children(proc.pid), 10), "the box has no helper process"
        helpers = children(proc.pid)
        for helper in helpers:
            mask = caught_signals(helper)
            for sig in (signal.SIGTERM, signal.SIGINT):
                assert not mask & (1 << (sig - 1)), f"the helper {helper} carries the game's {sig.name}"
        print(f"the box's helper {helpers} takes the default action of SIGTERM and SIGINT")
        proc.send_signal(signal.SIGTERM)
        assert wait_until(lambda: proc.poll() is not None, 10), "the game outlived its alarm"
        for helper in helpers:
            assert wait_until(lambda: not alive(helper), 5), f"the helper {helper} outlived the game"
        print("the game and its box's helper ended")
        return 0
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        for helper in helpers:
            if alive(helper):
                os.kill(helper, signal.SIGKILL)
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
