#!/usr/bin/env python3
"""make_offline.py -- the page's service worker with the build's list of files.

Usage: make_offline.py SITE_DIR TEMPLATE.js OUT.js [--gzip FILE]... START_FILE...

Each --gzip FILE of SITE_DIR gets a copy FILE.gz beside it first (gzip at its
best, no time stamp, so the same build gives the same bytes): the page fetches
the module so, a third of its size on any host. Every file of SITE_DIR (licences/ too) goes into the list with the SHA-256 of
its content; START_FILE... are those the game needs before its first key,
kept at the worker's install. The build's version is the hash of the list,
so any changed byte makes a new cache.
"""
import gzip
import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.strip().splitlines()[2])
    site, template, out, *rest = sys.argv[1:]
    start = []
    while rest:
        arg = rest.pop(0)
        if arg != "--gzip":
            start.append(arg)
            continue
        name = rest.pop(0)
        with open(os.path.join(site, name), "rb") as f:
            packed = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with open(os.path.join(site, name + ".gz"), "wb") as f:
            f.write(packed)
    files = {}
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if os.path.abspath(path) == os.path.abspath(out):
                continue
            with open(path, "rb") as f:
                files[rel] = hashlib.sha256(f.read()).hexdigest()
    missing = [s for s in start if s not in files]
    if missing:
        sys.exit("make_offline: not in " + site + ": " + ", ".join(missing))
    listing = json.dumps(files, sort_keys=True)
    build = hashlib.sha256(listing.encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for hole, value in (("{/* the build's list */}", listing), ("[/* the files the game starts with */]", json.dumps(start)),
                        ("/* the build's version */", build)):
        if hole not in text:
            sys.exit("make_offline: " + template + " has no " + hole)
        text = text.replace(hole, value)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
