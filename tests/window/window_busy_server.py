#!/usr/bin/env python3
"""window_busy_server.py -- a display server that falls behind never leaves a stale picture.

Usage: window_busy_server.py GAME HEADLESS DATA SCRATCH

On X the window's pixels go out in two images that the game draws into in
turn, sending each without waiting for the server; an image is drawn into
again only once the server has read it, and it must then get every row
that changed while the other one was shown. Here the server itself falls
behind: Xvfb is stopped and let go again many times a second while the
opening plays its fades, lines and pauses full screen, and Alt+Enter goes
to the window and back in the middle of it (new images, made while frames
keep changing). Once the opening's page waits for a key, the whole screen
must hold the headless image at scale 2, centred on black, with no row left
from an earlier frame. The trace must say the shared images were taken:
without them the case is not played. Skipped (exit 77) without Xvfb, xwd
or xdotool.
"""
import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import window_full_screen as full  # noqa: E402
import window_matches_headless as match  # noqa: E402

SKIP = 77
# Stopped for about two refreshes, then running for one: each image is
# often still unread when the next frame comes.
STOPPED_S, RUNNING_S = 0.035, 0.015


def trace_lines(trace):
    if not os.path.exists(trace):
        return []
    with open(trace) as f:
        return [line.split()[1:] for line in f]


def expect_shared(trace):
    drawing = [event for event in trace_lines(trace) if event[:1] == ["drawing"]]
    assert drawing == [["drawing", "window", "shared"]], f"not the shared images: {drawing}"


def stutter_until_page(proc, server, trace, env, timeout=90):
    """Stops and continues the server until the opening's page waits for a
    key; Alt+Enter after the second fade and again after the third."""
    toggled = 0
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline and proc.poll() is None:
            events = trace_lines(trace)
            fades = [i for i, event in enumerate(events) if event[:1] == ["fade"]]
            if len(fades) >= 5 and ["key"] in [e[:1] for e in events[fades[4] + 1:]]:
                return
            if toggled < 2 and len(fades) >= 2 + toggled:
                full.alt_enter(env)
                toggled += 1
            server.send_signal(signal.SIGSTOP)
            time.sleep(STOPPED_S)
            server.send_signal(signal.SIGCONT)
            time.sleep(RUNNING_S)
    finally:
        server.send_signal(signal.SIGCONT)
    raise AssertionError("the window build never reached the opening's page")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game, headless, data, work = sys.argv[1:5]
    if not all(shutil.which(tool) for tool in ("Xvfb", "xwd", "xdotool")):
        print("skipped: Xvfb, xwd and xdotool are needed")
        return SKIP
    os.makedirs(work, exist_ok=True)
    keys, expected = match.headless_run(headless, data, work)
    xvfb, env, trace, proc = full.start_full_screen(game, keys, data, work, "busy")
    try:
        match.eventually(lambda: expect_shared(trace))
        full.pointer_to_middle(env)
        stutter_until_page(proc, xvfb, trace, env)
        assert proc.poll() is None, "the game ended early"
        match.eventually(lambda: full.expect_full_screen(expected, env, "after a busy server"))
        print("busy server, Alt+Enter twice: the whole picture, no stale rows")
        expect_shared(trace)  # and never gave them up
    finally:
        proc.kill()
        proc.wait()
        xvfb.send_signal(signal.SIGCONT)
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
