#!/usr/bin/env python3
"""windows_figures.py -- the Windows build's figures: the zip, and under Wine its start-up and playthrough.

Usage: windows_figures.py WINDOWS_BUILD DATA KEYS FIRST_LIGHT [RUNS]

WINDOWS_BUILD is build-windows/ (./dev windows): its zip and its folder
(stage/). Under Wine, in a prefix of its own (WINDOWS_BUILD/bench-wine), on
Xvfb (1280x1024, no window manager): ravmel.exe started with only --data, as
a player starts it, timed by FIRST_LIGHT (bench/first_light) from the start
of wine to the first pixel of the screen that is not black; and the recorded
playthrough replayed by ravmel-headless.exe, start to end. Each runs RUNS
times (5 unless given) after one run that warms Wine up; prints medians:
  zip_bytes, wine_first_light_ms, wine_playthrough_s
"""
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

from xvfb import start_xvfb


def wine_env(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        os.makedirs(prefix, exist_ok=True)
        subprocess.run(["wineboot", "--init"], env=env, capture_output=True, check=False)
        subprocess.run(["wineserver", "--wait"], env=env, check=False)
    return env


def first_light(stage, data, tool, env):
    """One start-up; the Wine server runs already (kept up by a waiting program),
    as on a desktop where Wine is in use."""
    # Into a file, not a pipe: Wine's own processes keep a pipe open after the program ends.
    with tempfile.TemporaryFile("w+") as told:
        subprocess.run([tool, "1", "wine", os.path.join(stage, "ravmel.exe"), "--data", data], env=env,
                       stdout=told, stderr=subprocess.DEVNULL, check=False)
        told.seek(0)
        out = told.read()
    figures = dict(line.split(None, 1) for line in out.splitlines() if " " in line)
    try:
        return float(figures["first_light_ms"])
    except (KeyError, ValueError):
        return None


def playthrough(stage, data, keys, env):
    with tempfile.TemporaryDirectory() as work:
        start = time.perf_counter()
        done = subprocess.run(["wine", os.path.join(stage, "ravmel-headless.exe"), "--script", keys,
                               "--data", data], cwd=work, env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, check=False)
        wall = time.perf_counter() - start
    return wall if done.returncode == 0 else None


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    build, data, keys, tool = (os.path.abspath(a) for a in sys.argv[1:5])
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    stage = os.path.join(build, "stage")
    zips = sorted(glob.glob(os.path.join(build, "ravmel-*-windows-x64.zip")))
    if not zips or not os.path.isfile(os.path.join(stage, "ravmel.exe")):
        print("zip_bytes n/a")
        return
    print("zip_bytes", os.path.getsize(zips[-1]))
    env = wine_env(os.path.join(build, "bench-wine"))
    xvfb, display = start_xvfb()
    env["DISPLAY"] = display
    env["SDL_AUDIODRIVER"] = "dummy"
    # A program that waits keeps the Wine server (and its desktop) up between runs.
    keeper = subprocess.Popen(["wine", "cmd", "/c", "pause"], env=env, stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        playthrough(stage, data, keys, env)  # Wine's first start reads its whole prefix
        lights = [first_light(stage, data, tool, env) for _ in range(runs)]
        plays = [playthrough(stage, data, keys, env) for _ in range(runs)]
    finally:
        keeper.kill()
        keeper.wait()
        subprocess.run(["wineserver", "--kill"], env=env, check=False)
        xvfb.terminate()
        xvfb.wait()
    lights = [v for v in lights if v is not None]
    plays = [v for v in plays if v is not None]
    print("wine_first_light_ms", f"{statistics.median(lights):.0f}" if lights else "n/a")
    print("wine_playthrough_s", f"{statistics.median(plays):.2f}" if plays else "n/a")


if __name__ == "__main__":
    main()
