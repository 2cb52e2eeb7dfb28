#!/bin/sh
# The tune writer: the pack's pieces loop on a bar line in every track and
# build to the same bytes twice; a broken note list stops the build with the
# file, line and bar at fault.
# Arguments: the headless binary, the built data dir, a scratch dir.
set -eu
data=$2 scratch=$3
tools=$(cd "$(dirname "$0")/../../tools/content" && pwd)
content=$(cd "$(dirname "$0")/../../content" && pwd)
rm -rf "$scratch" && mkdir -p "$scratch/again"

python3 - "$tools" "$content" "$data" "$scratch" <<'CHECK'
import os, struct, sys
tools, content, data, scratch = sys.argv[1:]
sys.path.insert(0, tools)
import audio

fail = []
audio.build(content, os.path.join(scratch, "again"))
for name in ("o.mid", "t.mid", "f.mid", "end.mid", "1.wav", "2.wav", "hit.wav", "m.wav"):
    if open(os.path.join(data, name), "rb").read() != open(os.path.join(scratch, "again", name), "rb").read():
        fail.append("%s differs between two builds" % name)

def track_lengths(midi):
    """Total ticks of every track, and the ticks per bar from the time signature."""
    division = struct.unpack(">H", midi[12:14])[0]
    at, lengths, bar = 14, [], None
    while at < len(midi):
        size = struct.unpack(">I", midi[at + 4:at + 8])[0]
        body, i, ticks, status = midi[at + 8:at + 8 + size], 0, 0, 0
        while i < len(body):
            delta = 0
            while True:
                delta = delta << 7 | body[i] & 0x7F
                i += 1
                if body[i - 1] < 0x80: break
            ticks += delta
            if body[i] == 0xFF:
                kind, length = body[i + 1], body[i + 2]
                if kind == 0x58: bar = body[i + 3] * division * 4 // (1 << body[i + 4])
                i += 3 + length
            else:
                if body[i] & 0x80: status = body[i]; i += 1
                i += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        lengths.append(ticks)
        at += 8 + size
    return lengths, bar

for name in ("o.mid", "t.mid", "f.mid", "end.mid"):
    lengths, bar = track_lengths(open(os.path.join(data, name), "rb").read())
    seconds = lengths[0] / 480 * 60 / audio.read_tune(os.path.join(content, "music", name[:-4] + ".txt"))["tempo"]
    if len(set(lengths)) != 1 or lengths[0] % bar:
        fail.append("%s: tracks end at %s, bars of %d ticks" % (name, lengths, bar))
    if not 20 <= seconds <= 60:
        fail.append("%s lasts %.1f s" % (name, seconds))

def broken(text):
    path = os.path.join(scratch, "broken.txt")
    open(path, "w").write(text)
    try:
        audio.read_tune(path)
    except audio.TuneError as e:
        return str(e)
    return "no error"

head = "tempo 100\nmeter 3/4\ntrack a channel=0\n"
cases = [
    (head + "c4/4 d4/4 e4/4 | c4/2 |\n", "broken.txt:4: track a, bar 2 holds 960 ticks, not 1440"),
    (head + "c4/2. | c4/2.\n", "broken.txt: track a ends inside a bar"),
    (head + "c4/2. |\ntrack b channel=1\nc4/2. | c4/2. |\n", "broken.txt: tracks differ in length: a 1 bars, b 2 bars"),
    (head + "h4/4 c4/2 |\n", "broken.txt:4: bad pitch 'h4'"),
    (head + "c4/3 c4/2 |\n", "broken.txt:4: bad length '3'"),
    (head + "$riff |\n", "broken.txt:4: unknown define $riff"),
]
for text, want in cases:
    got = broken(text)
    if got != want:
        fail.append("note list error: %r, not %r" % (got, want))
if fail:
    print("\n".join(fail))
    sys.exit(1)
CHECK
