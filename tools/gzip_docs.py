#!/usr/bin/env python3
"""Compresses documents as Debian ships them: gzip -9 with no name or time in
the header, so the same text always gives the same bytes.

    gzip_docs.py SOURCE OUTPUT [SOURCE OUTPUT ...]
"""
import gzip
import sys


def main(args):
    if not args or len(args) % 2:
        sys.exit(__doc__)
    for source, output in zip(args[::2], args[1::2]):
        with open(source, "rb") as f:
            data = f.read()
        with open(output, "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as z:
                z.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
