#!/usr/bin/env python3
"""playthrough.py -- the recorded playthrough replayed headless: wall time and frames.

Usage: playthrough.py HEADLESS DATA KEYS PEAK_MEMORY

Two runs of the key script. The first as the test harness makes it: its
trace read through a pipe (the frames counted there) and every state dump of
the script written; wall time and frames per second of that. The second is
the engine's own pace: the same polls with no trace and every state dump
made a wait of no time (a dump takes a poll, as a wait does), through
PEAK_MEMORY (bench/peak_memory) for the game's own peak memory.
Prints "playthrough_s", "playthrough_fps", "playthrough_engine_s",
"playthrough_engine_fps" and "playthrough_rss_mib", or "playthrough_s n/a"
when the key script is missing or a run fails.
"""
import os
import re
import subprocess
import sys
import tempfile
import time


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    headless, data, keys, peak_memory = (os.path.abspath(a) for a in sys.argv[1:5])
    if not os.path.isfile(keys):
        print("playthrough_s n/a")
        return
    # The script's state dumps are written next to where it runs.
    shm = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    with tempfile.TemporaryDirectory(dir=shm) as work:
        start = time.perf_counter()
        proc = subprocess.Popen([headless, "--script", keys, "--data", data, "--trace", "/dev/stdout"],
                                cwd=work, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        frames = sum(1 for line in proc.stdout if line.endswith(b" present\n"))
        status = proc.wait()
        wall = time.perf_counter() - start
        quiet = os.path.join(work, "engine.keys")
        with open(keys) as f, open(quiet, "w") as out:
            out.write(re.sub(r"(?m)^state .*$", "wait 0", f.read()))
        start = time.perf_counter()
        engine = subprocess.run([peak_memory, headless, "--script", quiet, "--data", data], cwd=work,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        engine_wall = time.perf_counter() - start
    told = engine.stderr.split()
    if status != 0 or engine.returncode != 0 or "peak_rss_kib" not in told:
        print("playthrough_s n/a")
        return
    print("playthrough_s", f"{wall:.2f}")
    print("playthrough_fps", f"{frames / wall:.0f}")
    print("playthrough_engine_s", f"{engine_wall:.2f}")
    print("playthrough_engine_fps", f"{frames / engine_wall:.0f}")
    print("playthrough_rss_mib", f"{int(told[told.index('peak_rss_kib') + 1]) / 1024.0:.1f}")


if __name__ == "__main__":
    main()
