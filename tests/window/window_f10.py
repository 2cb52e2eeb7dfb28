#!/usr/bin/env python3
"""window_f10.py -- F10 tapped during a delay, a fade or a story page ends the game;
so does closing the window during a fade, at once.

Usage: window_f10.py GAME HEADLESS DATA SCRATCH

The waits that read no keys (a delay, a fade, the pauses between a story
page's lines) forget the taps made meanwhile, but never one of F10: the next
key read ends the run, as if F10 were still held. Headless, the script's F10
comes after a wait that ends inside each of those; in the window under Xvfb,
F10 is tapped (xdotool) at a moment inside each, told by the trace's clock.
Either way the trace must show the quit at the very poll that saw F10, and
the process must end. Headless, a script's keys change only at polls, so
there the F10 comes at the first key read after each of those waits.
Closing the window in the middle of a fade ends the run within a few
refreshes (asked as a window manager asks, WM_DELETE_WINDOW). Skipped (exit 77) without Xvfb or xdotool.
"""
import ctypes
import ctypes.util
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


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def close_window(display_name):
    """Asks the game's window to close, as a window manager's close button does
    (WM_DELETE_WINDOW); true when a window named ravmel was found."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(display_name.encode())
    root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x.XQueryTree(display, x.XDefaultRootWindow(display), ctypes.byref(root), ctypes.byref(parent),
                 ctypes.byref(children), ctypes.byref(count))
    found = False
    for i in range(count.value):
        name = ctypes.c_char_p()
        if x.XFetchName(display, children[i], ctypes.byref(name)) and name.value and b"ravmel" in name.value:
            event = ClientMessage(type=33, window=children[i], format=32,  # 33: ClientMessage
                                  message_type=x.XInternAtom(display, b"WM_PROTOCOLS", 0))
            event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            x.XSendEvent(display, children[i], 0, 0, ctypes.byref(event))
            found = True
    x.XFlush(display)
    x.XCloseDisplay(display)
    return found


def window_closed_in_a_fade(game, data, work, env):
    """Closing the window in the middle of the logo's fade ends the run within
    a few refreshes, not only once the fade is over (1.3 s later)."""
    trace = os.path.join(work, "close.trace")
    if os.path.exists(trace):
        os.remove(trace)
    proc = subprocess.Popen([game, "--data", data, "--trace", trace], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(proc, trace, "fade in", 1)
        time.sleep(0.5)
        start = time.monotonic()
        assert close_window(env["DISPLAY"]), "no window named ravmel"
        proc.wait(timeout=15)
        took = time.monotonic() - start
        assert took < 0.8, f"the run ended {took:.2f} s after the window was closed in a fade"
        print(f"window: closed in a fade, the run ends {took * 1000:.0f} ms later")
    finally:
        proc.kill()
        proc.wait()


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
        window_closed_in_a_fade(game, data, work, env)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
