#!/usr/bin/env python3
"""window_f10.py -- F10 tapped during a delay, a fade or a story page ends the game.

Usage: window_f10.py GAME HEADLESS DATA SCRATCH

The waits that read no keys (a delay, a fade, the pauses between a story
page's lines) forget the taps made meanwhile, but never one of F10: the next
key read ends the run, as if F10 were still held. Headless, the script's F10
comes after a wait that ends inside each of those; in the window under Xvfb,
F10 is tapped (xdotool) at a moment inside each, told by the trace's clock.
Either way the trace must show the quit at the very poll that saw F10, and
the process must end. Headless, a script's keys change only at polls, so
there the F10 comes at the first key read after each of those waits. Skipped (exit 77) without Xvfb or xdotool.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import window_matches_headless as match  # noqa: E402

SKIP = 77
FADE_S = 110 / 60  # a fade's refreshes

# Headless, a script's keys change only at the game's polls, so no tap can
# fall inside a wait: the F10 comes at the first key read after each (the
# logo's fade and delay, the title's delay, the opening's page).
HEADLESS = [
    ("a fade", "key F10\n"),
    ("a delay", "key Space\nkey F10\n"),
    ("a story page", "key Space\nkey Enter\nkey F10\nwait 60000\n"),
]


def events(trace):
    if not os.path.exists(trace):
        return []
    with open(trace) as f:
        return [line.split(None, 1) for line in f if " " in line]


def expect_quit_at_f10(trace, when):
    lines = [event.strip() for _, event in events(trace)]
    assert "key 68 down" in lines, f"{when}: F10 never reached a key read"
    after = lines[lines.index("key 68 down") + 1:]
    assert after[:1] == ["quit"], f"{when}: the run went on after F10: {after[:3]}"


def headless_case(headless, data, work, when, script):
    path, trace = os.path.join(work, "f10.txt"), os.path.join(work, "f10.trace")
    with open(path, "w") as f:
        f.write(script)
    subprocess.run([headless, "--script", path, "--data", data, "--trace", trace], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    expect_quit_at_f10(trace, "headless, " + when)
    print(f"headless: F10 at the key read after {when} ends the run")


def wait_for(proc, trace, event, count, timeout=60):
    """The game's clock (ms) at the count-th trace line starting with event."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and proc.poll() is None:
        found = [int(ms) for ms, e in events(trace) if e.startswith(event)]
        if len(found) >= count:
            return found[count - 1]
        time.sleep(0.01)
    raise AssertionError(f"the window never showed {event} #{count}")


def xdotool(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True)


def window_case(game, data, work, env, when):
    trace = os.path.join(work, "window.trace")
    if os.path.exists(trace):
        os.remove(trace)
    log = open(os.path.join(work, "window.log"), "w")
    proc = subprocess.Popen([game, "--data", data, "--trace", trace], env=env,
                            stdout=log, stderr=log)
    try:
        # The pointer decides where keys go on a server without a window manager.
        xdotool(env, "mousemove", "640", "512")
        start = time.monotonic() - wait_for(proc, trace, "fade in", 1) / 1000.0
        if when == "a fade":
            at = 0.5  # the logo's fade in
        else:
            # Held keys are not forgotten: Space passes the logo, Enter the title's menu.
            xdotool(env, "keydown", "space")
            wait_for(proc, trace, "fade out", 1)
            xdotool(env, "keyup", "space")
            if when == "a delay":
                # The title fades in, then stands a second before its menu.
                at = wait_for(proc, trace, "fade in", 2) / 1000.0 + FADE_S + 0.4
            else:
                wait_for(proc, trace, "fade in", 2)
                xdotool(env, "keydown", "Return")
                wait_for(proc, trace, "fade out", 2)
                xdotool(env, "keyup", "Return")
                # The opening fades in, stands half a second, then its lines
                # come one every fifth of a second for about 3.6 s.
                at = wait_for(proc, trace, "fade in", 3) / 1000.0 + FADE_S + 2.0
        time.sleep(max(0.0, start + at - time.monotonic()))
        xdotool(env, "key", "F10")
        try:
            proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"window, {when}: the game did not end after F10")
        expect_quit_at_f10(trace, "window, " + when)
        print(f"window: F10 tapped during {when} ends the game at the next key read")
    except AssertionError:
        with open(os.path.join(work, "window.log")) as f:
            print(f.read(), end="")
        raise
    finally:
        proc.kill()
        proc.wait()
        log.close()


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game, headless, data, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    for when, script in HEADLESS:
        headless_case(headless, data, work, when, script)
    if not all(shutil.which(tool) for tool in ("Xvfb", "xdotool")):
        print("skipped: Xvfb and xdotool are needed")
        return SKIP
    # The game is the server's only client: without -noreset the server
    # would reset as one run ends and close the next run's window.
    xvfb, display = match.start_xvfb("1280x1024", "-noreset")
    home = os.path.join(work, "home")  # no settings file of the machine's
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=home, XDG_CONFIG_HOME=home)
    try:
        for when, _ in HEADLESS:
            window_case(game, data, work, env, when)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
