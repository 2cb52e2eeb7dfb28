#!/usr/bin/env python3
"""compilers_at_once.py -- the most compilers a command runs at once.

  compilers_at_once.py COMMAND [ARGS...]     e.g. bench/compilers_at_once.py ./dev -j 4 test

Runs the command and looks at its processes every 50 ms: a compiler is a
GCC back end (cc1, cc1plus) or a clang front end (a clang process run with
-cc1, which em++ and clang++ start), counted only among the command's own
descendants, so other builds on the machine are not counted. Prints the most
seen at once and how long the command took, and exits with the command's code.
"""

import os
import subprocess
import sys
import time

GCC_BACK_ENDS = {"cc1", "cc1plus"}


def processes():
    """{pid: (parent pid, name)} of every process now running."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        found[int(entry)] = (parent, name)
    return found


def is_compiler(pid, name):
    if name in GCC_BACK_ENDS:
        return True
    if not name.startswith("clang"):
        return False
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return b"\0-cc1\0" in f.read()
    except OSError:
        return False


def compilers_under(root, table):
    count = 0
    for pid, (_, name) in table.items():
        if not is_compiler(pid, name):
            continue
        up = pid
        while up in table and up != root and up > 1:
            up = table[up][0]
        count += up == root
    return count


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) >= 2 else 2
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[1:])
    most = 0
    while child.poll() is None:
        most = max(most, compilers_under(child.pid, processes()))
        time.sleep(0.05)
    print("compilers_at_once: at most %d compilers at once in %.0f s (%s)" %
          (most, time.monotonic() - start, " ".join(sys.argv[1:])), file=sys.stderr)
    return child.returncode


if __name__ == "__main__":
    sys.exit(main())
