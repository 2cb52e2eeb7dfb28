#!/usr/bin/env python3
"""window_speech.py -- the window build speaks through speech-dispatcher.

Usage: window_speech.py GAME HEADLESS DATA SCRATCH

A speech-dispatcher of the test's own (its socket, its configuration, its
logs in SCRATCH) speaks with espeak-ng's Korean voice into WAV files. The
window build, under Xvfb, replays the title and the opening's story page
with --speech; the spoken audio must be there, non-silent and of a length
that fits the texts said. Then the same with no speech service at all: one
line on the terminal, and the game plays on. Skipped (exit 77) without
Xvfb, speech-dispatcher or espeak-ng.
"""
import glob
import math
import os
import shutil
import struct
import subprocess
import sys
import time
import wave

sys.path.insert(0, os.path.dirname(__file__))
from window_matches_headless import start_xvfb  # noqa: E402

SKIP = 77
# The title, a new game, the opening's story page (its lines, then a key wait).
SCRIPT = "key Enter\nkey Enter\nwait 9000\n"
MODULE = """GenericExecuteSynth "printf %s \\'$DATA\\' | espeak-ng -v ko --stdin -w {out}/$$.wav"
GenericLanguage "ko" "ko" "utf-8"
AddVoice "ko" "MALE1" "ko"
"""
SERVER = """LogLevel 3
LogDir "{log}"
AddModule "espeakfile" "sd_generic" "espeakfile.conf"
DefaultModule espeakfile
DefaultLanguage "ko"
AudioOutputMethod "libao"
"""


def start_speech_server(scratch):
    """A speech-dispatcher that writes what it says to SCRATCH/out/*.wav;
    returns the process and the address a client is given."""
    conf, out, log = (os.path.join(scratch, n) for n in ("conf", "out", "log"))
    for d in (os.path.join(conf, "modules"), out, log):
        os.makedirs(d)
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write(SERVER.format(log=log))
    with open(os.path.join(conf, "modules", "espeakfile.conf"), "w") as f:
        f.write(MODULE.format(out=out))
    # libao (the server's sound output) plays into nothing: the module writes files.
    with open(os.path.join(scratch, ".libao"), "w") as f:
        f.write("default_driver=null\n")
    socket = os.path.join(scratch, "speechd.sock")
    env = dict(os.environ, HOME=scratch)
    proc = subprocess.Popen(["speech-dispatcher", "-s", "-C", conf, "-c", "unix_socket", "-S", socket,
                             "-t", "60"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists(socket) and time.monotonic() < deadline and proc.poll() is None:
        time.sleep(0.05)
    if not os.path.exists(socket):
        proc.kill()
        sys.exit("speech-dispatcher did not start; see " + log)
    return proc, out, "unix_socket:" + socket


def audio_seconds_and_level(out):
    """Total seconds of the WAV files and the RMS level of their samples."""
    seconds, squares, count = 0.0, 0.0, 0
    for path in glob.glob(os.path.join(out, "*.wav")):
        with wave.open(path) as w:
            frames = w.readframes(w.getnframes())
            seconds += w.getnframes() / w.getframerate()
            samples = struct.unpack("<%dh" % (len(frames) // 2), frames[: len(frames) // 2 * 2])
            squares += sum(s * s for s in samples)
            count += len(samples)
    return seconds, math.sqrt(squares / count) if count else 0.0


def spoken_lines(trace):
    with open(trace, encoding="utf-8") as f:
        return [line.split(" ", 2)[2].strip() for line in f
                if line.split(" ", 2)[1:2] == ["speak"] and not line.rstrip().endswith("speak stop")]


def play(game, data, keys, trace, env):
    return subprocess.run([game, "--replay", keys, "--data", data, "--windowed", "--scale", "1",
                           "--speech", "--trace", trace], env=env, capture_output=True, text=True,
                          timeout=120)


def main():
    game, headless, data, scratch = sys.argv[1:5]
    for tool in ("Xvfb", "speech-dispatcher", "espeak-ng"):
        if not shutil.which(tool):
            print(f"window_speech: no {tool}; skipped")
            return SKIP
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    script, keys = os.path.join(scratch, "s.txt"), os.path.join(scratch, "opening.keys")
    with open(script, "w") as f:
        f.write(SCRIPT)
    subprocess.run([headless, "--script", script, "--data", data, "--record", keys], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    xvfb, display = start_xvfb("800x600")
    server, out, address = start_speech_server(os.path.join(scratch, "speechd"))
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", SPEECHD_ADDRESS=address)
        trace = os.path.join(scratch, "spoken.trace")
        run = play(game, data, keys, trace, env)
        assert run.returncode == 0, run.stderr
        said = spoken_lines(trace)
        assert said and said[0].startswith("새로운 게임 시작"), said[:3]
        # The server speaks behind the game; the last texts take a moment.
        deadline, seconds, level = time.monotonic() + 30, 0.0, 0.0
        while time.monotonic() < deadline:
            seconds, level = audio_seconds_and_level(out)
            if seconds > 2:
                break
            time.sleep(0.2)
        # A Korean syllable takes espeak-ng about a fifth of a second: the
        # title's row and a few story lines make seconds, not minutes.
        assert 2 < seconds < 300, f"{seconds:.1f} s of speech for {len(said)} texts"
        assert level > 300, f"the speech is silent (RMS {level:.0f})"
        print(f"window_speech: {len(said)} texts said, {seconds:.1f} s of audio, RMS {level:.0f}")

        # No speech service: the client cannot reach one (and may not start
        # one of its own), so one line on the terminal and the game plays on.
        env["SPEECHD_ADDRESS"] = "unix_socket:" + os.path.join(scratch, "nobody.sock")
        run = play(game, data, keys, os.path.join(scratch, "silent.trace"), env)
        assert run.returncode == 0, run.stderr
        told = [line for line in run.stderr.splitlines() if "no speech" in line]
        assert len(told) == 1, run.stderr
        print("window_speech: without a speech service:", told[0])
    finally:
        server.kill()
        xvfb.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
