"""Sound effects and music of the content pack.

The four effects are synthesised here (short 16-bit mono PCM WAVs). The four
tunes are note lists in content/music/*.txt, written out as standard MIDI
files (format 1, General MIDI instruments) that loop without a gap: every
track ends on the same tick, at a bar line, and nothing sounds across it.

Note list format, one statement a line, a '#' after a blank starts a comment:

  tempo 96                 beats (quarter notes) per minute
  meter 4/4                checked at every bar line
  define NAME = tokens     a named run of tokens, used as $NAME
  track NAME channel=0 program=73 volume=100 pan=64 reverb=40 gate=0.9
                           starts a track; the lines after it are its notes

Note tokens: PITCH/LENGTH, with PITCH a note name and octave (c4 is middle C,
f#3, bb2), several joined by '+' for a chord, a drum name on channel 9
(kick snare hat ohat crash ride clap ltom mtom htom), or r for a rest.
LENGTH is 1 2 4 8 16 32 (of a whole note), with '.' for dotted or 't' for
a triplet. '_/LENGTH' holds the notes before it longer. 'v90' sets the
velocity of the notes that follow. '|' is a bar line.
"""
import math
import os
import re
import struct

PPQ = 480
SAMPLE_RATE = 22050

DRUMS = {"kick": 36, "snare": 38, "clap": 39, "hat": 42, "ltom": 45, "ohat": 46,
         "mtom": 47, "crash": 49, "htom": 50, "ride": 51, "tamb": 54, "shaker": 70}
PITCH_CLASSES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
TUNES = {"o": "o.mid", "t": "t.mid", "f": "f.mid", "end": "end.mid"}


COMMENT = re.compile(r"(^|\s)#.*")  # a '#' inside a word is a sharp


class TuneError(Exception):
    pass


# ------------------------------------------------------------------ note lists

def parse_pitch(text, where):
    if text in DRUMS:
        return DRUMS[text]
    if len(text) < 2 or text[0] not in PITCH_CLASSES:
        raise TuneError("%s: bad pitch %r" % (where, text))
    pc, rest = PITCH_CLASSES[text[0]], text[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    if not rest.isdigit():
        raise TuneError("%s: bad octave in %r" % (where, text))
    number = 12 * (int(rest) + 1) + pc
    if not 0 <= number <= 127:
        raise TuneError("%s: pitch %r out of range" % (where, text))
    return number


def parse_length(text, where):
    triplet = text.endswith("t")
    dotted = text.endswith(".")
    base = text.rstrip("t.")
    if base not in ("1", "2", "4", "8", "16", "32"):
        raise TuneError("%s: bad length %r" % (where, text))
    ticks = PPQ * 4 // int(base)
    if dotted:
        ticks = ticks * 3 // 2
    if triplet:
        ticks = ticks * 2 // 3
    return ticks


def parse_options(words, where):
    options = {}
    for word in words:
        if "=" not in word:
            raise TuneError("%s: expected key=value, got %r" % (where, word))
        key, value = word.split("=", 1)
        options[key] = float(value) if key == "gate" else int(value)
    return options


def read_tune(path):
    """Reads a note list into (tempo, bar ticks, tracks); checks every bar."""
    name = os.path.basename(path)
    tune = {"tempo": 120, "bar": PPQ * 4, "tracks": [], "defines": {}}
    track = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = "%s:%d" % (name, number)
            line = COMMENT.sub("", line).strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "tempo":
                tune["tempo"] = int(words[1])
            elif words[0] == "meter":
                top, bottom = words[1].split("/")
                tune["bar"] = PPQ * 4 * int(top) // int(bottom)
            elif words[0] == "define":
                if len(words) < 3 or words[2] != "=":
                    raise TuneError("%s: define NAME = tokens" % where)
                tune["defines"][words[1]] = words[3:]
            elif words[0] == "track":
                track = {"name": words[1], "options": parse_options(words[2:], where),
                         "notes": [], "time": 0, "bar_start": 0, "velocity": 90,
                         "last": []}
                tune["tracks"].append(track)
            else:
                if track is None:
                    raise TuneError("%s: notes before the first track" % where)
                add_tokens(tune, track, words, where, 0)
    for track in tune["tracks"]:
        if track["time"] != track["bar_start"]:
            raise TuneError("%s: track %s ends inside a bar" % (name, track["name"]))
    lengths = {t["time"] for t in tune["tracks"]}
    if len(lengths) != 1:
        raise TuneError("%s: tracks differ in length: %s" % (
            name, ", ".join("%s %d bars" % (t["name"], t["time"] // tune["bar"])
                            for t in tune["tracks"])))
    return tune


def add_tokens(tune, track, words, where, depth):
    if depth > 8:
        raise TuneError("%s: defines nest too deep" % where)
    for word in words:
        if word == "|":
            bar_length = track["time"] - track["bar_start"]
            if bar_length != tune["bar"]:
                raise TuneError("%s: track %s, bar %d holds %d ticks, not %d" % (
                    where, track["name"], track["bar_start"] // tune["bar"] + 1,
                    bar_length, tune["bar"]))
            track["bar_start"] = track["time"]
        elif word.startswith("$"):
            if word[1:] not in tune["defines"]:
                raise TuneError("%s: unknown define %s" % (where, word))
            add_tokens(tune, track, tune["defines"][word[1:]], where, depth + 1)
        elif word.startswith("v") and word[1:].isdigit():
            track["velocity"] = max(1, min(127, int(word[1:])))
        elif "/" in word:
            pitches, length = word.rsplit("/", 1)
            ticks = parse_length(length, where)
            if pitches == "_":
                for note in track["last"]:
                    note[2] += ticks
            elif pitches == "r":
                track["last"] = []
            else:
                track["last"] = []
                for p in pitches.split("+"):
                    note = [parse_pitch(p, where), track["time"], ticks, track["velocity"]]
                    track["notes"].append(note)
                    track["last"].append(note)
            track["time"] += ticks
        else:
            raise TuneError("%s: cannot read %r" % (where, word))


# ------------------------------------------------------------------ MIDI writer

def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events, end):
    """events: (tick, order, bytes); order puts note-offs before note-ons."""
    data = bytearray()
    now = 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += vlq(tick - now) + message
        now = tick
    data += vlq(end - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(tune, title):
    end = tune["tracks"][0]["time"]
    tempo = 60000000 // tune["tempo"]
    bar_beats = tune["bar"] // PPQ
    conductor = [
        (0, 0, b"\xff\x03" + vlq(len(title)) + title.encode("ascii")),
        (0, 1, b"\xff\x51\x03" + struct.pack(">I", tempo)[1:]),
        (0, 2, bytes([0xFF, 0x58, 4, bar_beats, 2, 24, 8])),
    ]
    chunks = [track_chunk(conductor, end)]
    for track in tune["tracks"]:
        opts = track["options"]
        ch = opts.get("channel", 0)
        gate = opts.get("gate", 0.9)
        events = [(0, 0, b"\xff\x03" + vlq(len(track["name"])) + track["name"].encode("ascii"))]
        controls = [(7, opts.get("volume", 100)), (10, opts.get("pan", 64)),
                    (91, opts.get("reverb", 40)), (93, opts.get("chorus", 0))]
        for i, (cc, value) in enumerate(controls):
            events.append((0, 1 + i, bytes([0xB0 | ch, cc, value])))
        if ch != 9:
            events.append((0, 9, bytes([0xC0 | ch, opts.get("program", 0)])))
        for pitch, start, length, velocity in track["notes"]:
            sounding = length if ch == 9 else max(30, int(length * gate))
            off = min(start + sounding, end)
            events.append((start, 20, bytes([0x90 | ch, pitch, velocity])))
            events.append((off, 10, bytes([0x80 | ch, pitch, 0])))
        chunks.append(track_chunk(events, end))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
    return header + b"".join(chunks)


# ------------------------------------------------------------------ effects

class Noise:
    """A fixed linear congruential generator: the same hiss on every build."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def envelope(t, length, attack=0.003, decay=8.0):
    if t < attack:
        return t / attack
    fade = min(1.0, (length - t) / 0.01)  # always end at silence
    return math.exp(-decay * (t - attack)) * max(0.0, fade)


def tone(freq, t):
    """A soft bell: a sine with two quiet overtones."""
    w = 2 * math.pi * freq * t
    return math.sin(w) + 0.3 * math.sin(2 * w) + 0.1 * math.sin(3 * w)


def render(length, voice):
    count = int(SAMPLE_RATE * length)
    return [voice(i / SAMPLE_RATE) for i in range(count)]


def cursor_move(t):
    return 0.5 * tone(1318.5, t) * envelope(t, 0.05, decay=70)


def menu_open(t):
    first = tone(659.3, t) * envelope(t, 0.14, decay=30)
    second = tone(987.8, t - 0.045) * envelope(t - 0.045, 0.095, decay=28) if t > 0.045 else 0
    return 0.45 * (first + second)


def confirm(t):
    first = tone(1046.5, t) * envelope(t, 0.25, decay=18)
    second = tone(1568.0, t - 0.06) * envelope(t - 0.06, 0.19, decay=16) if t > 0.06 else 0
    return 0.4 * (first + second)


def hit_voice():
    noise = Noise(20261222)
    low = [0.0]

    def voice(t):
        low[0] += 0.35 * (noise.next() - low[0])  # darker hiss
        thump_freq = 60 + 140 * math.exp(-t * 30)
        thump = math.sin(2 * math.pi * thump_freq * t)
        return (0.7 * low[0] * envelope(t, 0.18, attack=0.001, decay=22) +
                0.8 * thump * envelope(t, 0.18, attack=0.002, decay=14))
    return voice


def wav_bytes(samples):
    peak = max(abs(s) for s in samples) or 1.0
    scale = 0.5 * 32767 / peak  # about -6 dB full scale
    pcm = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(pcm)) + pcm
    return b"RIFF" + struct.pack("<I", len(body)) + body


EFFECTS = {
    "1.wav": (0.25, lambda: confirm),
    "2.wav": (0.05, lambda: cursor_move),
    "hit.wav": (0.18, hit_voice),
    "m.wav": (0.14, lambda: menu_open),
}


# ------------------------------------------------------------------ build

def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def build(content_dir, out_dir):
    for name, (length, make_voice) in sorted(EFFECTS.items()):
        write(os.path.join(out_dir, name), wav_bytes(render(length, make_voice())))
    music_dir = os.path.join(content_dir, "music")
    for source, target in sorted(TUNES.items()):
        tune = read_tune(os.path.join(music_dir, source + ".txt"))
        write(os.path.join(out_dir, target), write_midi(tune, "ravmel " + source))
