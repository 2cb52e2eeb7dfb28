#!/usr/bin/env python3
"""window_matches_headless.py -- the real window shows what the headless build draws.

Usage: window_matches_headless.py GAME HEADLESS DATA SCRATCH

Plays the same recorded keys (the title, a new game, the opening's story page,
which then waits for a key) headless and in a window under Xvfb, at scale 1
and 2, and compares the window's pixels, read back from the X server, with
the headless screenshot: the conversion through the palette, the placement
in the window and the scaling. Skipped (exit 77) without Xvfb or xwd.
"""
import os
import select
import shutil
import struct
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import inspect_formats as fmt  # noqa: E402

SKIP = 77
SCRIPT = "key Space\nkey Enter\nwait 9000\nshot {shot}\nwait 60000\n"


def headless_run(headless, data, work, script_text=SCRIPT, name="opening", options=()):
    """The keys a headless run of `script_text` records (in WORK/NAME.keys) and
    the RGB pixels of the shot it takes; `options` go to the run as well."""
    shot, keys, script = (os.path.join(work, name + ext) for ext in (".png", ".keys", ".txt"))
    with open(script, "w") as f:
        f.write(script_text.format(shot=shot))
    subprocess.run([headless, "--script", script, "--data", data, "--record", keys, *options],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    width, height, ctype, pixels, palette, _ = fmt.read_png(fmt.read(shot))
    assert (width, height, ctype) == (640, 480, 2), "headless shot is 640x480 RGB"
    return keys, pixels


def start_xvfb(size, *options):
    """A new X server and its display name. The server picks a free display
    number itself and writes it to us once it takes connections, so two
    tests that start servers at once never meet on one display."""
    ready, tell = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(tell), "-screen", "0", f"{size}x24",
                             "-nolisten", "tcp", *options], pass_fds=(tell,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(tell)
    number = b""
    with os.fdopen(ready, "rb") as told:
        if select.select([told], [], [], 30)[0]:
            number = told.readline().strip()
    if not number or proc.poll() is not None:
        proc.kill()
        sys.exit("Xvfb did not start")
    return proc, ":" + number.decode()


def wait_for_page(proc, trace, timeout=60):
    """Waits until the opening's story page is complete and waits for a key.

    The page comes after five fades (the logo in and out, the title in and
    out, the opening in); its lines are drawn between pauses that read no
    keys, so the first key event the trace shows after the fifth fade is the
    poll of the wait for a key, with every line on the screen. From then on
    the trace is quiet until the run ends."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and proc.poll() is None:
        with open(trace) if os.path.exists(trace) else open(os.devnull) as f:
            events = [line.split()[1:2] for line in f]
        fades = [i for i, event in enumerate(events) if event == ["fade"]]
        if len(fades) >= 5 and ["key"] in events[fades[4] + 1:]:
            return
        time.sleep(0.05)
    raise AssertionError("the window build never reached the opening's page")


def eventually(check, timeout=15):
    """check() once it holds: the window's refreshes bring the last drawing to
    the screen a little after the trace tells of it, so a check that fails is
    tried again until `timeout` seconds have passed, and then fails as it does."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return check()
        except (AssertionError, subprocess.CalledProcessError):
            if time.monotonic() > deadline:
                raise
        time.sleep(0.05)


def read_xwd(blob):
    """(width, height, rows of RGB bytes) of a 24-bit TrueColor xwd dump."""
    head = struct.unpack(">25I", blob[:100])
    header_size, width, height = head[0], head[4], head[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = head[7], head[11], head[12], head[19]
    step = bits_per_pixel // 8
    at = header_size + colours * 12
    rows = []
    for y in range(height):
        line = blob[at + y * bytes_per_line:at + y * bytes_per_line + width * step]
        rgb = bytearray(width * 3)
        red, green, blue = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[red::step], line[green::step], line[blue::step]
        rows.append(bytes(rgb))
    return width, height, rows


def window_pixels(game, data, keys, work, scale, expected=None):
    """The window's pixels once the opening's page is up: read again until they
    are the `expected` image (at most a few seconds), else as first read."""
    xvfb, display = start_xvfb("1400x1100")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    trace = os.path.join(work, f"window{scale}.trace")
    if os.path.exists(trace):
        os.remove(trace)  # an earlier run's trace would end the wait below at once
    proc = subprocess.Popen([game, "--windowed", "--scale", str(scale), "--replay", keys, "--data", data,
                             "--trace", trace], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        wait_for_page(proc, trace)
        assert proc.poll() is None, "the window build ended early"

        def shown():
            dump = subprocess.run(["xwd", "-silent", "-name", "ravmel"], env=env, check=True,
                                  capture_output=True).stdout
            pixels = read_xwd(dump)
            if expected is not None:
                compare(expected, *pixels, scale)
            return pixels
        return eventually(shown)
    finally:
        proc.kill()
        proc.wait()
        xvfb.terminate()
        xvfb.wait()


def compare(expected, width, height, rows, scale):
    assert (width, height) == (640 * scale, 480 * scale), f"window is {width}x{height}"
    wrong = 0
    for y in range(height):
        want = expected[(y // scale) * 1920:(y // scale + 1) * 1920]
        got = rows[y]
        if scale > 1:
            got = b"".join(got[x * 3:x * 3 + 3] for x in range(0, width, scale))
            for k in range(1, scale):  # every copy of a pixel is the same colour
                assert rows[y][k * 3::scale * 3] == rows[y][0::scale * 3], f"row {y}: copies differ"
        wrong += sum(want[x:x + 3] != got[x:x + 3] for x in range(0, 1920, 3))
    assert wrong == 0, f"scale {scale}: {wrong} pixels differ from the headless image"


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game, headless, data, work = sys.argv[1:5]
    if not shutil.which("Xvfb") or not shutil.which("xwd"):
        print("skipped: Xvfb and xwd are needed")
        return SKIP
    os.makedirs(work, exist_ok=True)
    keys, expected = headless_run(headless, data, work)
    # The two scales play side by side, each on a server of its own.
    with ThreadPoolExecutor(max_workers=2) as pool:
        shown = {scale: pool.submit(window_pixels, game, data, keys, work, scale, expected) for scale in (1, 2)}
        for scale, pixels in shown.items():
            compare(expected, *pixels.result(), scale)
            print(f"scale {scale}: the window matches the headless image")
    return 0


if __name__ == "__main__":
    sys.exit(main())
