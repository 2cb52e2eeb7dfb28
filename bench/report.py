#!/usr/bin/env python3
"""report.py -- every performance figure in one table: ours, the reference, the ratio, the goal.

Usage: report.py BUILD_DIR SOURCE_DIR
Runs the frame benchmarks, the idle, start-up, music-change and playthrough
measurements on a release build and prints a Markdown table, then a summary
line; the web page's and the Windows build's figures join it when those
builds are there. Start-up, memory, threads and idle rows time the window build as a
player runs it; the present goal is on the way the game draws on this
machine (the window build's trace says which), the other way beside it.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def lines_of(command):
    out = subprocess.run(command, check=False, capture_output=True, text=True).stdout
    # "name value" lines; anything else the program says (a bare word, a note) is not a figure
    pairs = (line.split(None, 1) for line in out.splitlines())
    return dict(p for p in pairs if len(p) == 2)


ROUNDS = 15


def frame_times(build):
    """Each case's median time (us) and, for any two cases, the median of
    their ratios taken round by round. A round is one run of the benchmark
    program: every case once, in a new random order, so the two cases of a
    ratio are measured within a second or so of each other and a slow spell
    of the machine falls on both, where the ratio of two medians can mix a
    slow round of one with a quick one of the other."""
    rounds = {}
    for i in range(ROUNDS):
        out = subprocess.run([os.path.join(build, "bench", "display_frame_bench"), "--benchmark_format=json",
                              "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1"],
                             check=True, capture_output=True, text=True).stdout
        for b in json.loads(out)["benchmarks"]:
            if b.get("run_type") == "iteration":
                rounds.setdefault(b["run_name"], {})[i] = b["real_time"] / 1000.0
    times = {name: middle(list(r.values())) for name, r in rounds.items()}

    def ratio(a, b):
        both = sorted(set(rounds[a]) & set(rounds[b]))
        return middle([rounds[a][i] / rounds[b][i] for i in both])
    return times, ratio


def middle(values):
    values = sorted(values)
    n = len(values)
    return (values[n // 2] + values[(n - 1) // 2]) / 2


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def asyncify_all_bytes(web):
    """The module as ASYNCIFY instruments it unless told otherwise (linked for this)."""
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    built = subprocess.run(["cmake", "--build", web, "--target", "ravmel_asyncify_all"], check=False,
                           capture_output=True, env=env)
    wasm = os.path.join(web, "asyncify-all", "ravmel_asyncify_all.wasm")
    return os.path.getsize(wasm) if built.returncode == 0 and os.path.isfile(wasm) else None


def web_rows(source):
    """The page's figures (bench/web_figures.js), when ./dev web has built it."""
    web = os.environ.get("RAVMEL_WEB_BUILD_DIR", os.path.join(source, "build-web"))
    site, modules = os.path.join(web, "site"), os.path.join(web, "npm", "node_modules")
    if not os.path.isfile(os.path.join(site, "index.html")) or not os.path.isdir(modules):
        return []
    page = lines_of(["node", os.path.join(HERE, "web_figures.js"), site, modules, "5"])
    rows = []
    mb = number(page.get("first_key_bytes"))
    mb = None if mb is None else mb / 1e6
    rows.append((f"page download before the first key (MB, {page.get('first_key_files', 'n/a')} files, "
                 "the offline copy made)", "n/a" if mb is None else f"{mb:.2f}", "1.8",
                 None if mb is None else mb / 1.8, "< 1.8 MB", None if mb is None else mb < 1.8))
    mb = number(page.get("soundfont_bytes"))
    mb = None if mb is None else mb / 1e6
    rows.append(("page download with the synthesizer and the SoundFont (MB)", "n/a" if mb is None else f"{mb:.2f}",
                 "-", None, "-", None))
    ms = number(page.get("title_ms"))
    rows.append(("page load to the title, first visit (ms, median of 5)", f"{ms}", "2000",
                 None if ms is None else ms / 2000, "< 2 s", None if ms is None else ms < 2000))
    ms = number(page.get("cached_title_ms"))
    rows.append((f"page load to the title, second visit from the offline copy (ms, median of 5; "
                 f"{page.get('cached_bytes', 'n/a')} bytes sent)", f"{ms}", "300",
                 None if ms is None else ms / 300, "< 0.3 s", None if ms is None else ms < 300))
    ours, every = number(page.get("module_bytes")), asyncify_all_bytes(web)
    rows.append(("page module ravmel.wasm (KB) vs every indirect call instrumented (the default)",
                 "n/a" if ours is None else f"{ours / 1000:.0f}", "n/a" if every is None else f"{every / 1000:.0f}",
                 None if ours is None or not every else ours / every, "-", None))
    packed = number(page.get("module_gz_bytes"))
    rows.append(("page module as fetched, ravmel.wasm.gz (KB) vs ravmel.wasm",
                 "n/a" if packed is None else f"{packed / 1000:.0f}", "n/a" if ours is None else f"{ours / 1000:.0f}",
                 None if packed is None or not ours else packed / ours, "-", None))
    for name, key, goal in (("median", "median_ms", None), ("95th percentile", "p95_ms", 2.0),
                            ("99th percentile", "p99_ms", 2.0)):
        v = number(page.get("walk_work_" + key))
        rows.append((f"page frame work while walking, {name} (ms)", "n/a" if v is None else f"{v:.2f}", "2",
                     None if v is None else v / 2, "< 2 ms" if goal else "-",
                     None if v is None or goal is None else v < goal))
    # The longest and the count over 2 ms beside the control page's (the same
    # work at every refresh, nothing of the game's): what the machine adds.
    v, control = number(page.get("walk_work_max_ms")), number(page.get("control_work_max_ms"))
    rows.append(("page frame work while walking, longest (ms; reference: the control page)",
                 "n/a" if v is None else f"{v:.1f}", "n/a" if control is None else f"{control:.1f}",
                 None if v is None or not control else v / control, "-", None))
    v, control = page.get("walk_frames_over_2ms"), page.get("control_frames_over_2ms")
    over = number(v)
    rows.append((f"page refreshes over 2 ms while walking (of {page.get('walk_frames', 'n/a')}; reference: the control page)",
                 v or "n/a", control or "n/a", None, "none", None if over is None else over == 0))
    return rows


def window_program(build, name, *args):
    """A bench program of the window under its own Xvfb (1280x1024)."""
    sys.path.insert(0, HERE)
    from xvfb import start_xvfb
    xvfb, display = start_xvfb()
    try:
        return lines_of(["env", f"DISPLAY={display}", os.path.join(build, "bench", name), *args])
    finally:
        xvfb.terminate()
        xvfb.wait()


def windows_rows(source, data, keys, first_light, linux_ms, linux_s):
    """The Windows build's figures (bench/windows_figures.py), when ./dev windows has
    built it: the zip, and under Wine the start-up and the playthrough beside the
    Linux build's on this machine."""
    build = os.environ.get("RAVMEL_WINDOWS_BUILD_DIR", os.path.join(source, "build-windows"))
    if not os.path.isfile(os.path.join(build, "stage", "ravmel.exe")):
        return []
    win = lines_of([sys.executable, os.path.join(HERE, "windows_figures.py"), build, data, keys, first_light])
    rows = []
    size = number(win.get("zip_bytes"))
    mb = None if size is None else size / 1e6
    rows.append(("Windows zip (MB)", "n/a" if mb is None else f"{mb:.1f}", "-", None, "-", None))
    ms = number(win.get("wine_first_light_ms"))
    rows.append(("start-up to the first lit pixel, ravmel.exe under Wine, full screen (ms) vs Linux",
                 "n/a" if ms is None else f"{ms:.0f}", f"{linux_ms}",
                 None if ms is None or not linux_ms else ms / linux_ms, "-", None))
    s = number(win.get("wine_playthrough_s"))
    rows.append(("playthrough, ravmel-headless.exe under Wine (s) vs Linux", "n/a" if s is None else f"{s:.2f}",
                 "n/a" if linux_s is None else f"{linux_s:.2f}",
                 None if s is None or not linux_s else s / linux_s, "-", None))
    return rows


def window_present(build, data):
    """bench/window_present: the window build's present at full screen."""
    return window_program(build, "window_present", data, "600")


def main():
    build, source = sys.argv[1:3]
    game, headless, data = (os.path.join(build, n) for n in ("ravmel", "ravmel-headless", "data"))
    rows = []  # name, ours, reference, ratio, goal, met

    # The window build as a player starts it; it also says which way it draws here.
    peak_memory = os.path.join(build, "bench", "peak_memory")
    start = lines_of([sys.executable, os.path.join(HERE, "startup.py"), game, headless, data,
                      os.path.join(build, "bench", "first_light"), peak_memory])
    drawing = start.get("window_drawing", "n/a")
    no_card = drawing == "window"

    # Times are medians of the rounds; each ratio the median of the ratios of
    # the rounds (see frame_times).
    t, ratio = frame_times(build)
    ours, ref, floor = t["compose/ours"], t["compose/sdlRle"], t["compose/floor"]
    r = ratio("compose/ours", "compose/sdlRle")
    rows.append(("compose (us/frame) vs SDL", f"{ours:.1f}", f"{ref:.1f}", r, "<= 1.0x", r <= 1.0))
    rows.append(("compose (us/frame) vs floor", f"{ours:.1f}", f"{floor:.1f}",
                 ratio("compose/ours", "compose/floor"), "-", None))
    same = t["compose/unchanged"]
    rows.append(("compose, view unchanged (us/frame) vs SDL", f"{same:.1f}", f"{ref:.1f}",
                 ratio("compose/unchanged", "compose/sdlRle"), "-", None))
    # The conversion alone, at scale 1 into a warm buffer: each way against SDL's blit, for information.
    sdl, floor = t["present/sdl"], t["present/floor"]
    paths = [("conversion into the window's pixels, scale 1 (us/frame) vs SDL", "present/window", no_card),
             ("conversion into the texture, scale 1 (us/frame) vs SDL", "present/ours", not no_card)]
    for name, case, taken in sorted(paths, key=lambda p: not p[2]):
        label = name + (f" [the path taken: drawing {drawing}]" if taken else " [not taken here]")
        rows.append((label, f"{t[case]:.1f}", f"{sdl:.1f}", ratio(case, "present/sdl"), "-", None))
    taken = "present/window" if no_card else "present/ours"
    rows.append(("conversion, the path taken, scale 1 (us/frame) vs floor", f"{t[taken]:.1f}", f"{floor:.1f}",
                 ratio(taken, "present/floor"), "-", None))
    cold, sdl_cold = t["present/windowCold"], t["present/sdlWindow"]
    rows.append(("conversion into cold window pixels, scale 1 (us/frame) vs SDL into the same", f"{cold:.1f}",
                 f"{sdl_cold:.1f}", ratio("present/windowCold", "present/sdlWindow"), "-", None))

    # The goal: the whole present of a changed frame as the player's game makes
    # it, at the default full screen, against SDL's own way to show it there.
    shown = window_present(build, data)
    whole, sdl_whole = number(shown.get("present_whole_us")), number(shown.get("sdl_present_whole_us"))
    r = None if whole is None or not sdl_whole else whole / sdl_whole
    rows.append((f"whole present of a changed frame, full screen, game thread (us, median; 90th percentile "
                 f"{shown.get('present_whole_us_p90', 'n/a')}) vs SDL's blit, scale and update",
                 f"{whole}", f"{sdl_whole}", r, "< 150 us, <= 0.8x",
                 None if r is None else whole < 150 and r <= 0.8))
    for part, what in (("compare", "finding the changed rows"), ("convert", "conversion at scale 2"),
                       ("update", "the window's update, with any wait for an image the server still reads")):
        v = number(shown.get(f"present_{part}_us"))
        ref = number(shown.get("sdl_present_update_us")) if part == "update" else None
        rows.append((f"  of which {what} (us, median; 90th percentile {shown.get(f'present_{part}_us_p90', 'n/a')})"
                     + (" vs SDL's update" if part == "update" else ""), f"{v}", "-" if ref is None else f"{ref}",
                     None if v is None or not ref else v / ref, "-", None))

    # The update without the X server's round trip, alone: shared-memory images
    # sent with a completion event and only a flush, against one with XSync as
    # SDL's update (the window build's own way on X, "drawing window shared").
    shm = window_program(build, "shm_update", "300")
    a, b = number(shm.get("shm_async_us")), number(shm.get("shm_sync_us"))
    rows.append((f"window update 1280x960, two shared-memory images with completion events, no round trip "
                 f"(us, median; 90th percentile {shm.get('shm_async_us_p90', 'n/a')}) vs one with XSync, as SDL "
                 f"(90th percentile {shm.get('shm_sync_us_p90', 'n/a')})", f"{a}", f"{b}",
                 None if a is None or not b else a / b, "-", None))

    floor = os.path.join(build, "bench", "window_floor")
    idle = lines_of([sys.executable, os.path.join(HERE, "idle_cpu.py"), "--floor", floor, game, headless, data])
    # At the player's default, full screen (scale 2 here); windowed beside, for information.
    idle_cases = [("field", "idle field", 0.01), ("menu", "idle field command menu", 0.006),
                  ("fade", "idle fade", 0.03),
                  ("key_wait_logo", "key wait: the logo", 0.006),
                  ("key_wait_title_menu", "key wait: the title menu", 0.006),
                  ("key_wait_story_page", "key wait: the opening's story page", 0.006),
                  ("key_wait_message_window", "key wait: a message window", 0.006),
                  ("key_wait_battle_menu", "key wait: a battle's command menu", 0.006),
                  ("field_windowed", "idle field, windowed 640x480", None),
                  ("menu_windowed", "idle field command menu, windowed 640x480", None),
                  ("fade_windowed", "idle fade, windowed 640x480", None)]
    for case, name, goal in idle_cases:
        v = number(idle.get(case))
        where = "" if case.endswith("windowed") else ", full screen"
        rows.append((f"{name}{where}, window build (cpu s / wall s)", "n/a" if v is None else f"{v:.4f}",
                     "1.000", v, f"< {goal}" if goal else "-",
                     None if v is None or goal is None else v < goal))
    least = number(idle.get("floor"))
    fade = number(idle.get("fade"))
    if least is not None and fade is not None:
        rows.append(("idle fade (cpu s / wall s) vs a whole-window refresh", f"{fade:.4f}", f"{least:.4f}",
                     fade / least, "-", None))

    ms, rss = number(start.get("window_first_light_ms")), number(start.get("window_peak_rss_mib"))
    threads = number(start.get("window_threads"))
    rows.append(("start-up to the first lit pixel, window build, full screen (ms)", f"{ms}", "100",
                 None if ms is None else ms / 100, "< 100 ms", None if ms is None else ms < 100))
    rows.append(("peak memory at start-up, window build (MiB)", f"{rss}", "32", None if rss is None else rss / 32,
                 "< 32 MiB", None if rss is None else rss < 32))
    rows.append((f"threads at start-up, window build (drawing {drawing})", "n/a" if threads is None else f"{threads:.0f}",
                 "4", None if threads is None else threads / 4, "<= 4" if no_card else "-",
                 None if threads is None or not no_card else threads <= 4))
    hms, hrss = number(start.get("headless_first_frame_ms")), number(start.get("headless_peak_rss_mib"))
    rows.append(("start-up to the first frame, headless (ms)", f"{hms}", "100", None if hms is None else hms / 100,
                 "-", None))
    rows.append(("peak memory at start-up, headless (MiB)", f"{hrss}", "32", None if hrss is None else hrss / 32,
                 "-", None))

    change = lines_of([os.path.join(build, "bench", "music_change"), data])
    worst, typical = number(change.get("music_change_ms_max")), number(change.get("music_change_ms_median"))
    refresh = 1000 / 60
    rows.append(("change of music, longest hold of the game's thread (ms; median "
                 f"{typical if typical is not None else 'n/a'})", f"{worst}", f"{refresh:.1f}",
                 None if worst is None else worst / refresh, "< one refresh", None if worst is None else worst < refresh))

    keys = os.path.join(source, "tests", "playthrough", "playthrough.keys")
    play = lines_of([sys.executable, os.path.join(HERE, "playthrough.py"), headless, data, keys, peak_memory])
    s = number(play.get("playthrough_s"))
    fps = play.get("playthrough_fps", "n/a")
    rows.append((f"playthrough, headless, with the harness: trace and state dumps (s; {fps} frames/s)",
                 "n/a" if s is None else f"{s:.2f}", "30", None if s is None else s / 30, "< 30 s",
                 None if s is None else s < 30))
    e = number(play.get("playthrough_engine_s"))
    rows.append((f"playthrough, headless, the engine alone (s; {play.get('playthrough_engine_fps', 'n/a')} frames/s)",
                 "n/a" if e is None else f"{e:.2f}", "30", None if e is None else e / 30, "-", None))
    prss = number(play.get("playthrough_rss_mib"))
    if prss is not None:
        rows.append(("peak memory, playthrough (MiB)", f"{prss}", "64", prss / 64, "< 64 MiB", prss < 64))

    rows += web_rows(source)
    rows += windows_rows(source, data, keys, os.path.join(build, "bench", "first_light"), ms, s)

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
