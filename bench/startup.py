#!/usr/bin/env python3
"""startup.py -- start-up of the window build as a player starts it, the headless build beside.

Usage: startup.py GAME HEADLESS DATA FIRST_LIGHT PEAK_MEMORY [RUNS]

Window build: under Xvfb (1280x1024, no window manager), started with only
--data, so full screen, with no settings file and whatever sound the machine
has; FIRST_LIGHT (bench/first_light) times exec to the first pixel of the
screen that is not black, then lets the game run 2 s more: the process's
peak memory and the most threads it had. The game's trace says who draws.
Headless build: process start to the first frame the trace reports (a
present, or a fade of the first image), and its peak memory, the game's own
(started through PEAK_MEMORY, bench/peak_memory).

The two builds run in turn, RUNS times each (7 unless given), so a slow
spell of the host falls on both. Prints medians of the times and the
largest memory and thread counts:
  window_first_light_ms, window_peak_rss_mib, window_threads, window_drawing,
  headless_first_frame_ms, headless_peak_rss_mib
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from xvfb import start_xvfb


def headless_run(headless, data, script, peak_memory):
    start = time.perf_counter()
    # Through peak_memory: a child of Python would count Python's size as its own.
    proc = subprocess.Popen([peak_memory, headless, "--script", script, "--data", data, "--trace", "/dev/stdout"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    first = None
    for line in proc.stdout:
        event = line.split(" ", 1)[1] if " " in line else ""
        if first is None and (event.startswith("present") or event.startswith("fade")):
            first = time.perf_counter()
    told = proc.stderr.read().split()
    proc.wait()
    kib = int(told[told.index("peak_rss_kib") + 1]) if "peak_rss_kib" in told else None
    return (first - start) * 1000.0 if first else None, None if kib is None else kib / 1024.0


def window_run(game, data, first_light, env, trace):
    if os.path.exists(trace):
        os.remove(trace)
    out = subprocess.run([first_light, "2", game, "--data", data, "--trace", trace], env=env,
                         capture_output=True, text=True, check=False).stdout
    figures = dict(line.split(None, 1) for line in out.splitlines() if " " in line)
    drawing = "n/a"
    if os.path.exists(trace):
        with open(trace) as f:
            for line in f:
                parts = line.split()
                if parts[1:2] == ["drawing"]:
                    drawing = parts[2]
    try:
        return (float(figures["first_light_ms"]), float(figures["peak_rss_mib"]),
                int(figures["threads"]), drawing)
    except (KeyError, ValueError):
        return None


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    game, headless, data, first_light, peak_memory = sys.argv[1:6]
    runs = int(sys.argv[6]) if len(sys.argv) > 6 else 7
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as work:
            script = os.path.join(work, "start.txt")
            with open(script, "w") as f:
                f.write("wait 3000\n")
            # A player's start: no settings of this machine's user, no sound driver chosen.
            env = {k: v for k, v in os.environ.items() if not k.startswith("SDL_")}
            env.update(DISPLAY=display, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"))
            window, plain = [], []
            for _ in range(runs):
                window.append(window_run(game, data, first_light, env, os.path.join(work, "w.trace")))
                plain.append(headless_run(headless, data, script, peak_memory))
    finally:
        xvfb.terminate()
        xvfb.wait()
    good = [w for w in window if w]
    if len(good) == len(window):
        print("window_first_light_ms", f"{statistics.median(w[0] for w in good):.1f}")
        print("window_peak_rss_mib", f"{max(w[1] for w in good):.1f}")
        print("window_threads", max(w[2] for w in good))
        print("window_drawing", "/".join(sorted({w[3] for w in good})))
    times = [t for t, _ in plain if t is not None]
    if len(times) == len(plain):
        print("headless_first_frame_ms", f"{statistics.median(times):.1f}")
    peaks = [r for _, r in plain if r is not None]
    print("headless_peak_rss_mib", f"{max(peaks):.1f}" if len(peaks) == len(plain) else "n/a")


if __name__ == "__main__":
    main()
