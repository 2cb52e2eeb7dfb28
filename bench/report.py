#!/usr/bin/env python3
"""report.py -- every performance figure in one table: ours, the reference, the ratio, the goal.

Usage: report.py BUILD_DIR SOURCE_DIR
Runs the frame benchmarks, the idle, start-up and playthrough scripts on a
release build and prints a Markdown table, then a summary line.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def lines_of(command):
    out = subprocess.run(command, check=False, capture_output=True, text=True).stdout
    return dict(line.split(None, 1) for line in out.splitlines() if " " in line)


def frame_times(build):
    out = subprocess.run([os.path.join(build, "bench", "display_frame_bench"), "--benchmark_format=json",
                          "--benchmark_repetitions=9", "--benchmark_report_aggregates_only=true",
                          # Repetitions of all cases in random order: a burst of load
                          # on a shared machine then falls on ours and SDL's alike.
                          "--benchmark_enable_random_interleaving=true",
                          "--benchmark_min_time=0.1"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            times[b["run_name"]] = b["real_time"] / 1000.0  # microseconds
    return times


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def main():
    build, source = sys.argv[1:3]
    game, headless, data = (os.path.join(build, n) for n in ("ravmel", "ravmel-headless", "data"))
    rows = []  # name, ours, reference, ratio, goal, met

    t = frame_times(build)
    for what, goal in (("compose", 1.0), ("present", 0.8)):
        ours, ref, floor = t[f"{what}/ours"], t[f"{what}/sdl" + ("Rle" if what == "compose" else "")], t[f"{what}/floor"]
        rows.append((f"{what} (us/frame) vs SDL", f"{ours:.1f}", f"{ref:.1f}", ours / ref, f"<= {goal}x", ours / ref <= goal))
        rows.append((f"{what} (us/frame) vs floor", f"{ours:.1f}", f"{floor:.1f}", ours / floor, "-", None))
        if what == "present" and "present/window" in t:
            win = t["present/window"]
            rows.append(("present into the window (us/frame) vs SDL", f"{win:.1f}", f"{ref:.1f}", win / ref, "-", None))
        if what == "compose" and "compose/unchanged" in t:
            same = t["compose/unchanged"]
            rows.append(("compose, view unchanged (us/frame) vs SDL", f"{same:.1f}", f"{ref:.1f}", same / ref, "-", None))

    floor = os.path.join(build, "bench", "window_floor")
    idle = lines_of([sys.executable, os.path.join(HERE, "idle_cpu.py"), "--floor", floor, game, headless, data])
    for case in ("field", "menu", "fade"):
        v = number(idle.get(case))
        rows.append((f"idle {case} (cpu s / wall s)", "n/a" if v is None else f"{v:.4f}", "1.000", v, "< 0.03",
                     None if v is None else v < 0.03))
    least = number(idle.get("floor"))
    fade = number(idle.get("fade"))
    if least is not None and fade is not None:
        rows.append(("idle fade (cpu s / wall s) vs a whole-window refresh", f"{fade:.4f}", f"{least:.4f}",
                     fade / least, "-", None))

    start = lines_of([sys.executable, os.path.join(HERE, "startup.py"), headless, data])
    ms, rss = number(start.get("startup_ms")), number(start.get("peak_rss_mib"))
    rows.append(("start-up to first frame (ms)", f"{ms}", "100", None if ms is None else ms / 100, "< 100 ms",
                 None if ms is None else ms < 100))
    rows.append(("peak memory at start-up (MiB)", f"{rss}", "64", None if rss is None else rss / 64, "< 64 MiB",
                 None if rss is None else rss < 64))

    keys = os.path.join(source, "tests", "playthrough", "playthrough.keys")
    play = lines_of([sys.executable, os.path.join(HERE, "playthrough.py"), headless, data, keys])
    s = number(play.get("playthrough_s"))
    fps = play.get("playthrough_fps", "n/a")
    rows.append((f"playthrough, headless (s; {fps} frames/s)", "n/a" if s is None else f"{s:.2f}", "30",
                 None if s is None else s / 30, "< 30 s", None if s is None else s < 30))
    prss = number(play.get("playthrough_rss_mib"))
    if prss is not None:
        rows.append(("peak memory, playthrough (MiB)", f"{prss}", "64", prss / 64, "< 64 MiB", prss < 64))

    print("| name | ours | reference | ratio | goal | met |")
    print("|---|---|---|---|---|---|")
    for name, ours, ref, ratio, goal, met in rows:
        r = "-" if ratio is None else f"{ratio:.2f}"
        m = "-" if met is None else ("yes" if met else "no")
        print(f"| {name} | {ours} | {ref} | {r} | {goal} | {m} |")
    judged = [m for *_, m in rows if m is not None]
    print(f"\n{sum(judged)} of {len(judged)} goals met"
          + ("" if all(judged) else ": missed " + ", ".join(n for n, *_, m in rows if m is False)))


if __name__ == "__main__":
    main()
