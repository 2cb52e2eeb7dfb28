#!/usr/bin/env python3
"""playthrough.py -- the recorded playthrough replayed headless: wall time and frames.

Usage: playthrough.py HEADLESS DATA KEYS

Prints "playthrough_s <wall seconds>", "playthrough_fps <frames per second>"
and "playthrough_rss_mib <peak memory>", or "playthrough_s n/a" when the key
script is missing.
"""
import os
import subprocess
import sys
import tempfile
import time


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    headless, data, keys = sys.argv[1:4]
    if not os.path.isfile(keys):
        print("playthrough_s n/a")
        return
    # The script's state dumps are written next to where it runs.
    shm = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    with tempfile.TemporaryDirectory(dir=shm) as work:
        start = time.perf_counter()
        proc = subprocess.Popen([os.path.abspath(headless), "--script", os.path.abspath(keys), "--data",
                                 os.path.abspath(data), "--trace", "/dev/stdout"],
                                cwd=work, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        frames = sum(1 for line in proc.stdout if line.endswith(b" present\n"))
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
    if status != 0:
        print("playthrough_s n/a")
        return
    print("playthrough_s", f"{wall:.2f}")
    print("playthrough_fps", f"{frames / wall:.0f}")
    print("playthrough_rss_mib", f"{usage.ru_maxrss / 1024.0:.1f}")


if __name__ == "__main__":
    main()
