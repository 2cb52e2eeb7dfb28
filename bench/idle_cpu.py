#!/usr/bin/env python3
"""idle_cpu.py -- processor time of the real window build while the game waits.

Usage: idle_cpu.py [--floor WINDOW_FLOOR] GAME HEADLESS DATA [SECONDS [RUNS]]

Runs the SDL build under Xvfb (60 Hz pacing of its own) on recorded keys and
reports CPU seconds per wall second of the whole process, every thread
counted, while the game stands on the field, while a menu waits (its cursor
blinks) and during a fade. The keys are recorded first with the headless build,
so a recording always fits the content it runs on. Each case runs RUNS times
(5 unless given; the fade, 1.5 s long, 2 x RUNS - 1) and the median counts: on a
shared machine single runs move by about a third, the fade's by half. Prints
one line per case: "<case> <cpu per wall second>".

With --floor, each run of the fade is followed by one of WINDOW_FLOOR (a
window rewritten whole and updated 60 times a second, nothing else) over the
same length on the same display, and its median is printed as "floor": the
least any fade can cost here at that hour.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from xvfb import start_xvfb

TITLE = "key Space\nkey Enter\nkey Space\n"
# (name, key script, trace lines that start the measurement, in the order
# they come, delay after the last in seconds, seconds measured or None for
# the full length)
CASES = [
    ("field", TITLE + "wait 500\nkey Right\nwait 30000\n", [r"key 205 up"], 1.0, None),
    # Space opens the field command menu; the title's Spaces come before Right.
    ("menu", TITLE + "wait 500\nkey Right\nwait 500\nkey Space\nwait 30000\n",
     [r"key 205 up", r"key 57 up"], 1.0, None),
    # The logo's fade out after the first Space: 110 refreshes, about 1.8 s.
    ("fade", TITLE + "wait 30000\n", [r"fade out"], 0.1, 1.5),
]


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


def measure(game, headless, data, work, display, case, seconds):
    name, script, markers, settle, length = case
    length = length or seconds
    keys = os.path.join(work, name + ".keys")
    script_file = os.path.join(work, name + ".txt")
    with open(script_file, "w") as f:
        f.write(script)
    subprocess.run([headless, "--script", script_file, "--data", data, "--record", keys],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    trace = os.path.join(work, name + ".trace")
    # The last run's trace holds the markers too: until the new game opens its
    # own, waiting on that file would start the measurement at once.
    if os.path.exists(trace):
        os.remove(trace)
    env = dict(os.environ, DISPLAY=display)
    proc = subprocess.Popen([game, "--windowed"] + os.environ.get("IDLE_ARGS", "").split() + ["--replay", keys, "--data", data, "--trace", trace],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for_lines(trace, markers, proc):
            return None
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
    floor = None
    if args[:1] == ["--floor"]:
        floor, args = args[1], args[2:]
    if len(args) < 3:
        sys.exit(__doc__)
    game, headless, data = args[:3]
    seconds = float(args[3]) if len(args) > 3 else 10.0
    runs = int(args[4]) if len(args) > 4 else 5
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as work:
            for case in CASES:
                results, floors = [], []
                for _ in range(runs if case[4] is None else 2 * runs - 1):
                    results.append(measure(game, headless, data, work, display, case, seconds))
                    # In turn with the game, so a slow spell of the host falls on both.
                    if floor and case[0] == "fade":
                        floors.append(measure_floor(floor, display, case[4]))
                for name, values in ((case[0], results), ("floor", floors)):
                    if values:
                        result = median(values)
                        print(name, "n/a" if result is None else f"{result:.4f}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
