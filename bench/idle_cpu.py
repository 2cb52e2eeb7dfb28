#!/usr/bin/env python3
"""idle_cpu.py -- processor time of the real window build while the game waits.

Usage: idle_cpu.py [--floor WINDOW_FLOOR] [--cases A,B] GAME HEADLESS DATA [SECONDS [RUNS]]

Runs the SDL build under Xvfb (1280x1024, 60 Hz pacing of its own) on
recorded keys and reports CPU seconds per wall second of the whole process,
every thread counted, while the game waits: on the field, in the field's
command menu, during a fade, and at each kind of key wait (the logo, the
title's menu, the opening's story page, a message window, a battle's command
menu). Every case runs as the player runs the game, at the default full
screen (scale 2 on this screen); the field, its menu and the fade run again
in a 640x480 window ("... windowed"), for information. The keys are recorded
first with the headless build, so a recording always fits the content it
runs on. Each case runs RUNS times (5 unless given; the key waits 3, the
fade, 1.5 s long, 2 x RUNS - 1) and the median counts: on a shared machine
single runs move by about a third, the fade's by half. Prints one line per
case: "<case> <cpu per wall second>".

With --floor, each run of the fade is followed by one of WINDOW_FLOOR (a
window rewritten whole and updated 60 times a second, nothing else) over the
same length on the same display, and its median is printed as "floor": the
least any fade can cost here at that hour.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from xvfb import start_xvfb

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools")
TITLE = "key Space\nkey Enter\nkey Space\n"
# From the title's continue (slot 0, a save beside 감자골 on map 5): steps
# left and right until an encounter; the battle's command menu takes no
# Left or Right, so it then waits for a key.
# A replay in the window polls a key wait once a refresh, where the
# recording's headless run polled every millisecond: no script waits out a
# key wait before the one measured.
BATTLE = ("key Enter\nwait 3000\nkey Down\nkey Enter\nwait 500\nkey Enter\nwait 3000\n"
          + "key Left\nkey Right\n" * 120 + "wait 30000\n")
# (name, key script (None: no keys; a list: real keys, see play_keys),
# trace lines that start the measurement, in the order they come, delay after the last in seconds, seconds measured or None for
# the given length, the window's options, runs or None for the given count).
# A delay of None waits until the trace has been quiet (no key, no sound)
# for a second.
CASES = [
    ("field", TITLE + "wait 500\nkey Right\nwait 30000\n", [r"key 205 up"], 1.0, None, [], None),
    # Space opens the field command menu; the title's Spaces come before Right.
    ("menu", TITLE + "wait 500\nkey Right\nwait 500\nkey Space\nwait 30000\n",
     [r"key 205 up", r"key 57 up"], 1.0, None, [], None),
    # The logo's fade out after the first Space: 110 refreshes, about 1.8 s.
    ("fade", TITLE + "wait 30000\n", [r"fade out"], 0.1, 1.5, [], None),
    # The key waits that poll back to back (the logo, a story page, a message
    # window) take real keys, as a player gives them: a replay polls them at
    # the headless pace. The logo's wait: its fade in (1.8 s), half a second.
    ("key wait: logo", None, [r"fade in"], 3.0, 4.0, [], 3),
    ("key wait: title menu", "key Space\nwait 30000\n", [r"key 57 up"], 1.0, 4.0, [], 3),
    # The opening's page: its fade in, half a second, 18 lines a fifth of a second apart.
    ("key wait: story page", [("hold", "space", "fade out"), ("hold", "Return", "fade out")],
     [r"fade in"] * 3, 7.0, 4.0, [], 3),
    # F1 with nobody to talk to: "아무도 없다." in the message window.
    ("key wait: message window", [("hold", "space", "fade out"), ("hold", "Return", "fade out"),
                                  ("at", "fade in", 3, 7.0, "space"), ("at", "fade in", 4, 2.5, "Right"),
                                  ("at", "fade in", 4, 3.5, "F1")],
     [r"music start t\.mid", r"key 59 down"], 2.0, 4.0, [], 3),
    ("key wait: battle menu", BATTLE, [r"music start f\.mid"], None, 4.0, [], 3),
    ("field windowed", TITLE + "wait 500\nkey Right\nwait 30000\n", [r"key 205 up"], 1.0, None,
     ["--windowed"], None),
    ("menu windowed", TITLE + "wait 500\nkey Right\nwait 500\nkey Space\nwait 30000\n",
     [r"key 205 up", r"key 57 up"], 1.0, None, ["--windowed"], None),
    ("fade windowed", TITLE + "wait 30000\n", [r"fade out"], 0.1, 1.5, ["--windowed"], None),
]


def battle_data(data, work):
    """A copy of the data with a save in slot 0 that walks into battles and wins them."""
    copy = os.path.join(work, "battle-data")
    if os.path.isdir(copy):
        return copy
    shutil.copytree(data, copy)
    sys.path.insert(0, TOOLS)
    from inspect_save import FIELDS, get, put
    with open(os.path.join(data, "install.dta"), "rb") as f:
        state = bytearray(f.read())
    for name, value in (("mapNumber", 5), ("posX", 31), ("posY", 22), ("money", 0), ("partySize", 2)):
        put(state, name, value)
    first = [name for name, _, _ in FIELDS if name.startswith("heroes[0].")]
    for h in range(2):
        hero = f"heroes[{h}]."
        for name in first:  # the second hero starts as a copy of the first
            put(state, name.replace("heroes[0].", hero), get(state, name))
        for name, value in (("hp", 999), ("hpMax", 999), ("attack", 1000), ("status", 0),
                            ("battleFigure", 1 + 16 * h)):
            put(state, hero + name, value)
    with open(os.path.join(copy, "save.000"), "wb") as f:
        f.write(state)
    return copy


def cpu_seconds(pid):
    """User and system time of every thread of the process (like getrusage)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def wait_for_lines(path, patterns, proc, timeout=120):
    """Waits until the trace holds lines matching each pattern, in order."""
    deadline = time.monotonic() + timeout
    wanted = [re.compile(r"^\d+ " + p) for p in patterns]
    while time.monotonic() < deadline and proc.poll() is None:
        try:
            with open(path) as f:
                found = 0
                for line in f:
                    if found < len(wanted) and wanted[found].match(line):
                        found += 1
                if found == len(wanted):
                    return True
        except OSError:
            pass
        time.sleep(0.02)
    return False


def wait_for_quiet(path, proc, quiet=1.0, timeout=120):
    """Waits until the trace has held no new event but presents for `quiet` seconds."""
    deadline, last, since = time.monotonic() + timeout, None, time.monotonic()
    while time.monotonic() < deadline and proc.poll() is None:
        with open(path) as f:
            events = [line for line in f if not line.rstrip().endswith(" present")]
        if events != last:
            last, since = events, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return True
        time.sleep(0.05)
    return False


def count_of(path, pattern):
    wanted = re.compile(r"^\d+ " + pattern)
    try:
        with open(path) as f:
            return sum(1 for line in f if wanted.match(line))
    except OSError:
        return 0


def play_keys(steps, trace, proc, env):
    """Real key presses through the X server: ("hold", KEY, EVENT) holds KEY
    until the trace shows one more EVENT (a held key is never forgotten by a
    delay or a fade); ("at", EVENT, N, SECONDS, KEY) taps KEY that long after
    the trace's N-th EVENT."""
    xdotool = lambda *a: subprocess.run(["xdotool", *a], env=env, check=True)
    xdotool("mousemove", "640", "512")  # keys go where the pointer is, without a window manager
    for step in steps:
        if step[0] == "hold":
            _, key, event = step
            seen = count_of(trace, event)
            xdotool("keydown", key)
            deadline = time.monotonic() + 60
            while count_of(trace, event) == seen and proc.poll() is None and time.monotonic() < deadline:
                time.sleep(0.02)
            xdotool("keyup", key)
        else:
            _, event, n, seconds, key = step
            deadline = time.monotonic() + 60
            while count_of(trace, event) < n and proc.poll() is None and time.monotonic() < deadline:
                time.sleep(0.01)
            seen = time.monotonic()
            # When the N-th event came: the trace's clock, read against ours.
            with open(trace) as f:
                stamps = [int(l.split()[0]) for l in f if re.match(r"^\d+ " + event, l)]
            if len(stamps) >= n:
                with open(trace) as f:
                    last = [int(l.split()[0]) for l in f if l[:1].isdigit()][-1]
                seen -= (last - stamps[n - 1]) / 1000.0
            time.sleep(max(0.0, seen + seconds - time.monotonic()))
            xdotool("key", key)


def measure(game, headless, data, work, display, case, seconds):
    name, script, markers, settle, length, window_args, _ = case
    length = length or seconds
    if name.endswith("battle menu"):
        data = battle_data(data, work)
    slug = re.sub(r"[^a-z]+", "_", name)
    replay = []
    if isinstance(script, str):
        keys = os.path.join(work, slug + ".keys")
        script_file = os.path.join(work, slug + ".txt")
        with open(script_file, "w") as f:
            f.write(script)
        subprocess.run([headless, "--script", script_file, "--data", data, "--record", keys],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        replay = ["--replay", keys]
    trace = os.path.join(work, slug + ".trace")
    # The last run's trace holds the markers too: until the new game opens its
    # own, waiting on that file would start the measurement at once.
    if os.path.exists(trace):
        os.remove(trace)
    # A player's start: no settings file of this machine's user.
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    proc = subprocess.Popen([game] + window_args + os.environ.get("IDLE_ARGS", "").split() + replay
                            + ["--data", data, "--trace", trace],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if isinstance(script, list):
            play_keys(script, trace, proc, env)
        if not wait_for_lines(trace, markers, proc):
            return None
        if settle is None:
            if not wait_for_quiet(trace, proc):
                return None
        else:
            time.sleep(settle)
        cpu0, wall0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(length)
        cpu1, wall1 = cpu_seconds(proc.pid), time.monotonic()
        if proc.poll() is not None:
            return None
        return (cpu1 - cpu0) / (wall1 - wall0)
    finally:
        proc.kill()
        proc.wait()


def measure_floor(floor, display, length):
    try:
        out = subprocess.run([floor, str(length)], env=dict(os.environ, DISPLAY=display),
                             capture_output=True, text=True, check=False).stdout.split()
        return float(out[1]) if len(out) == 2 and out[0] == "floor" else None
    except (OSError, ValueError):
        return None


def median(results):
    good = sorted(r for r in results if r is not None)
    return good[len(good) // 2] if good and len(good) == len(results) else None


def main():
    args = sys.argv[1:]
    floor, chosen = None, None
    while args[:1] in (["--floor"], ["--cases"]):
        if args[0] == "--floor":
            floor = args[1]
        else:
            chosen = args[1].split(",")
        args = args[2:]
    if len(args) < 3:
        sys.exit(__doc__)
    game, headless, data = args[:3]
    seconds = float(args[3]) if len(args) > 3 else 10.0
    runs = int(args[4]) if len(args) > 4 else 5
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as work:
            for case in CASES:
                if chosen and case[0] not in chosen:
                    continue
                count = case[6] or runs
                results, floors = [], []
                for _ in range(count if case[4] is None or case[6] else 2 * count - 1):
                    results.append(measure(game, headless, data, work, display, case, seconds))
                    # In turn with the game, so a slow spell of the host falls on both.
                    if floor and case[0] == "fade":
                        floors.append(measure_floor(floor, display, case[4]))
                for name, values in ((case[0], results), ("floor", floors)):
                    if values:
                        result = median(values)
                        print(name.replace(" ", "_").replace(":", ""), "n/a" if result is None else f"{result:.4f}",
                              flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
