#!/usr/bin/env python3
"""Compresses documents as Debian ships them: gzip -9 with no name or time in
the header, so the same text always gives the same bytes.

    gzip_docs.py SOURCE OUTPUT [SOURCE OUTPUT ...]
"""
import gzip
import os
import sys

import toolargs


def main(args):
    parser = toolargs.Parser(__doc__)
    parser.add_argument("pairs", metavar="SOURCE OUTPUT", nargs="+", help="a document and where its .gz goes")
    args = parser.parse_args(args).pairs
    if len(args) % 2:
        parser.error("each SOURCE needs its OUTPUT")
    for source, output in zip(args[::2], args[1::2]):
        if not os.path.isfile(source):
            parser.error(f"{source} is not a file")
        with open(source, "rb") as f:
            data = f.read()
        with open(output, "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as z:
                z.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
