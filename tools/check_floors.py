#!/usr/bin/env python3
"""check_floors.py -- the include lines of src/ run down the floors.

The floors, from the bottom: platform, core, the devices (display, input,
sound), widgets, the field (the map and the field view), the game folders
(world, party, towns, battle, sequences), shell with the comforts beside it,
main.cpp. A file may include its own folder and any floor below its own; the
game folders may also include one another (talk starts a battle, a battle
ends the story), and so may the shell and the comforts (the shell's field
pass hands its key read to the comforts), as long as no include cycle runs
among them: every arrow between folders runs one way.
Beside the floors:
  - src/platform/ includes nothing of the game;
  - the game sees the platform only through platform/platform.h, never a
    backend's header;
  - the libraries of a backend are included by that backend alone: SDL,
    SDL_mixer, FluidSynth and Xlib by src/platform/sdl/, emscripten by
    src/platform/web/;
  - the platform's common part and each backend reach one another only
    through platform/backend.h (and the common headers), never another
    backend's files.
Every include that breaks a rule is named by file and line; the exit code is
1 when there is one. Usage: check_floors.py [SRC_DIR]
"""

import os
import re
import sys

import toolargs

FLOORS = [
    ("platform", ["platform"]),
    ("core", ["core"]),
    ("devices", ["display", "input", "sound"]),
    ("widgets", ["widgets"]),
    ("field", ["field"]),
    ("game", ["world", "party", "towns", "battle", "sequences"]),
    ("shell", ["shell", "comforts"]),
    ("main", ["main.cpp"]),
]
# Floors whose folders may include one another.
SIDEWAYS = {"game", "shell"}
# The one platform header the game includes.
PLATFORM_DOOR = "platform/platform.h"
BACKENDS = ["sdl", "headless", "web"]
# System headers that belong to one backend: (start of the name, backend, what).
LIBRARY_HEADERS = [("SDL", "sdl", "an SDL header"), ("X11/", "sdl", "an Xlib header"),
                   ("fluidsynth", "sdl", "a FluidSynth header"),
                   ("libspeechd", "sdl", "a speech-dispatcher header"),
                   ("emscripten", "web", "an emscripten header")]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
FLOOR_OF = {folder: n for n, (_, folders) in enumerate(FLOORS) for folder in folders}


def unit_of(path):
    """The folder (or main.cpp) a path under src/ belongs to."""
    return path.split("/", 1)[0]


def backend_of(path):
    """'sdl', 'headless', 'web' for a backend's file, None for the rest."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] == "platform" and parts[1] in BACKENDS:
        return parts[1]
    return None


def problem(source, target, quoted):
    """What is wrong with `source` including `target`, or None."""
    here, there = unit_of(source), unit_of(target)
    if not quoted:
        for start, owner, what in LIBRARY_HEADERS:
            named = target.startswith(start) or os.path.basename(target).startswith(start)
            if named and backend_of(source) != owner:
                return "%s outside src/platform/%s/" % (what, owner)
        return None
    if here == "platform":
        if there != "platform":
            return "the platform includes the game"
        if backend_of(target) and backend_of(target) != backend_of(source):
            owner = backend_of(source) or "the common part"
            return "%s includes the %s backend's own header" % (owner, backend_of(target))
        return None
    if there == "platform":
        if target != PLATFORM_DOOR:
            return "the game sees the platform only through " + PLATFORM_DOOR
        return None
    if here not in FLOOR_OF or there not in FLOOR_OF:
        return "a folder on no floor (%s)" % (here if here not in FLOOR_OF else there)
    mine, theirs = FLOOR_OF[here], FLOOR_OF[there]
    if here == there or theirs < mine:
        return None
    if theirs == mine and FLOORS[mine][0] in SIDEWAYS:
        return None
    if theirs == mine:
        return "sideways on the %s floor (%s includes %s)" % (FLOORS[mine][0], here, there)
    return "up a floor (%s on the %s floor includes %s on the %s floor)" % (
        here, FLOORS[mine][0], there, FLOORS[theirs][0])


def includes(src):
    """(file, line number, target, quoted) for every include under src."""
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if m:
                        yield rel, number, m.group(2), m.group(1) == '"'


def folder_cycles(edges):
    """Strongly connected groups of more than one folder in the include graph."""
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return groups


def main():
    parser = toolargs.Parser(__doc__)
    # A wrong path must not pass as a tree with nothing to break.
    parser.add_argument("src", metavar="SRC_DIR", nargs="?", default="src", type=toolargs.data_dir,
                        help="the sources to check (src)")
    src = parser.parse_args().src
    failures, edges, count, files = [], {}, 0, set()
    for source, number, target, quoted in includes(src):
        count += 1
        files.add(source)
        why = problem(source, target, quoted)
        if why:
            failures.append("%s/%s:%d: #include %s: %s" % (src, source, number, target, why))
        if quoted and unit_of(source) != unit_of(target):
            edges.setdefault(unit_of(source), set()).add(unit_of(target))
    for group in folder_cycles(edges):
        failures.append("%s: include cycle among the folders %s" % (src, " ".join(group)))
    for line in failures:
        print(line)
    if failures:
        print("floors: %d problem(s) in %d includes of %d files" % (len(failures), count, len(files)))
        return 1
    print("floors: %d includes of %d files run down the floors" % (count, len(files)))
    for name, folders in reversed(FLOORS):
        print("  %-8s %s" % (name, " ".join(folders)))
    print("no include cycle among the folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
