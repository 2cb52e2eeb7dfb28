#!/usr/bin/env python3
"""Copies into a Windows folder the DLLs its programs need: those they import,
those named with --also (loaded by name at run time), and, in turn, what
each of those imports. System DLLs (found in none of the search folders) are
left to Windows.

    copy_dlls.py FOLDER OBJDUMP STRIP SEARCH_DIR... [--also DLL...]

Each DLL copied is stripped of its debugging symbols (the compiler's own
runtime comes with them).
"""
import os
import shutil
import subprocess
import sys


def imports(objdump, path):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    return [line.split("DLL Name:", 1)[1].strip() for line in out.splitlines() if "DLL Name:" in line]


def find(name, search):
    for folder in search:
        for entry in os.listdir(folder) if os.path.isdir(folder) else []:
            if entry.lower() == name.lower():
                return os.path.join(folder, entry)
    return None


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    also = []
    if "--also" in argv:
        at = argv.index("--also")
        argv, also = argv[:at], argv[at + 1:]
    folder, objdump, strip, search = argv[0], argv[1], argv[2], argv[3:]
    todo = [os.path.join(folder, f) for f in os.listdir(folder) if f.lower().endswith(".exe")]
    wanted = list(also)
    done = set()
    while todo or wanted:
        if todo:
            wanted += imports(objdump, todo.pop())
            continue
        name = wanted.pop()
        if name.lower() in done:
            continue
        done.add(name.lower())
        source = find(name, search)
        if source is None:
            if name in also:
                sys.exit(f"copy_dlls: {name} is in none of {search}")
            continue  # a system DLL
        target = os.path.join(folder, os.path.basename(source))
        shutil.copyfile(source, target)
        subprocess.run([strip, "--strip-debug", target], check=True)
        print(f"-- Installing: {target}")
        todo.append(target)


if __name__ == "__main__":
    main(sys.argv[1:])
