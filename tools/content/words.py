"""The words of the game: content/words/say.txt and demo.txt (UTF-8) -> say.txt and demo.txt
in cp949. Lines beginning with '#' are the author's notes and are left out."""
import os

from _pack import ContentError, write

MAX_LINE = 72       # the message window holds 72 bytes (36 Hangul syllables)
READ_BUFFER = 79    # the game reads at most 79 bytes of a line at once


def convert(path, limit):
    out = bytearray()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if line.startswith("#"):
                continue
            try:
                data = line.encode("cp949")
            except UnicodeEncodeError as e:
                raise ContentError(f"{path}:{number}: not in cp949: {e}")
            if len(data) > limit:
                raise ContentError(f"{path}:{number}: line of {len(data)} bytes, at most {limit}")
            out += data + b"\n"
    return bytes(out)


def build(content_dir, out_dir):
    d = os.path.join(content_dir, "words")
    write(out_dir, "say.txt", convert(os.path.join(d, "say.txt"), MAX_LINE))
    write(out_dir, "demo.txt", convert(os.path.join(d, "demo.txt"), READ_BUFFER - 1))
