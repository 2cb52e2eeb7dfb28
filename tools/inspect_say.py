#!/usr/bin/env python3
"""Looks up ids in a dialogue file (say.txt) exactly as the game finds them.

  inspect_say.py SAY.TXT ID [ID ...]

The game reads the file through an 80-byte line buffer (a longer line comes
as several pieces of up to 79 bytes, each a line of its own; "\\r\\n" reads as
"\\n"; a NUL byte ends a piece), takes as the entry's header the first piece
that holds the id anywhere, shows the next piece whatever it holds and the
following ones up to the first that starts with "." , each without its last
byte. For each id this prints where the header is, the lines the message
window shows (UTF-8) with the file's line numbers, and warnings: a header
found inside a longer id or other text, a line wider than the window's 72
bytes. Exit code 1 when an id is not found.
"""
import sys

import toolargs

BUFFER = 80
WINDOW = 72


def pieces(image):
    """(file line number, bytes) of every read, as the game's reads give them."""
    out, pos, line_no = [], 0, 1
    while pos < len(image):
        piece = bytearray()
        start = line_no
        while pos < len(image) and len(piece) < BUFFER - 1:
            c = image[pos]
            if c == 13 and pos + 1 < len(image) and image[pos + 1] == 10:
                pos += 1
                continue
            piece.append(c)
            pos += 1
            if c == 10:
                line_no += 1
                break
        end = piece.find(b"\0")
        out.append((start, bytes(piece if end < 0 else piece[:end])))
    return out


def find_entry(image, key):
    """(header (line, bytes) or None, [(line, shown bytes)])."""
    reads, want = pieces(image), key.encode("ascii")
    for i, (line, piece) in enumerate(reads):
        if want not in piece:
            continue
        shown = []
        for j in range(i + 1, len(reads)):
            text = reads[j][1]
            if j > i + 1 and text[:1] == b".":
                break
            shown.append((reads[j][0], text[:-1] if text else text))
        return (line, piece), shown
    return None, []


def show(image, key):
    header, shown = find_entry(image, key)
    if header is None:
        print(f"{key}: not found; the window stays empty")
        return False
    line, piece = header
    text = piece.rstrip(b"\n").decode("cp949", "replace")
    print(f"{key}: header at line {line}: {text}")
    if text.strip() != key:
        print(f"  warning: the header is not the id alone; '{key}' is taken from inside '{text.strip()}'")
    for n, body in shown:
        print(f"  {n:5}: {body.decode('cp949', 'replace')}")
        if len(body) > WINDOW:
            print(f"         warning: {len(body)} bytes, the window shows {WINDOW}")
    if not shown:
        print("  (no text lines)")
    return True


def main(argv):
    parser = toolargs.Parser(__doc__)
    parser.add_argument("say", metavar="SAY.TXT", type=toolargs.existing_file, help="the dialogue file")
    parser.add_argument("ids", metavar="ID", nargs="+", help="the ids to look up")
    args = parser.parse_args(argv)
    try:
        with open(args.say, "rb") as f:
            image = f.read()
    except OSError as e:
        sys.exit(f"inspect_say: {e}")
    found = [show(image, key) for key in args.ids]
    sys.exit(0 if all(found) else 1)


if __name__ == "__main__":
    main(sys.argv[1:])
