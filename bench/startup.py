#!/usr/bin/env python3
"""startup.py -- wall time from process start to the first frame, and peak memory.

Usage: startup.py HEADLESS DATA [RUNS]

Runs the headless build on the data (every sheet, sound and the font are
loaded before the title shows anything) and takes the moment the trace reports
the first frame shown (a present, or a fade of the first image). Prints
"startup_ms <best of RUNS>" and "peak_rss_mib <largest>".
"""
import os
import resource
import subprocess
import sys
import tempfile
import time


def one_run(headless, data, script):
    start = time.perf_counter()
    proc = subprocess.Popen([headless, "--script", script, "--data", data, "--trace", "/dev/stdout"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    first = None
    for line in proc.stdout:
        event = line.split(" ", 1)[1] if " " in line else ""
        if first is None and (event.startswith("present") or event.startswith("fade")):
            first = time.perf_counter()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = status
    return (first - start) * 1000.0 if first else None, usage.ru_maxrss / 1024.0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    headless, data = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "start.txt")
        with open(script, "w") as f:
            f.write("wait 3000\n")
        results = [one_run(headless, data, script) for _ in range(runs)]
    times = [t for t, _ in results if t is not None]
    print("startup_ms", f"{min(times):.1f}" if times else "n/a")
    print("peak_rss_mib", f"{max(r for _, r in results):.1f}")


if __name__ == "__main__":
    main()
