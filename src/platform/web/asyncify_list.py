#!/usr/bin/env python3
"""asyncify_list.py -- the functions of the page's module that ASYNCIFY must instrument.

Usage: asyncify_list.py PROBE.wasm OUT.txt [WASM_DIS]

The game waits inside its own loops; every wait (a sleep of the web backend)
unwinds the stack to the browser and rewinds it after. Only functions that
can be on the stack at a wait need the instrumentation. ASYNCIFY finds the
direct callers of a wait by itself; what it cannot see through are indirect
calls, and instrumenting every function that makes one (the default) puts the
C++ library's streams, locales and allocators in too, for nothing.

The indirect calls that can reach a wait are all the program's own: the
platform table the devices call (present, palette steps, clock, keys), the
backend table behind it, the field's and the dispatch's command tables. So
the list is: every function of the program's own code (not the C or C++
library) that makes an indirect call, and every function that calls one of
those, directly, up to main. PROBE.wasm is the module linked with
ASYNCIFY_IGNORE_INDIRECT and its function names kept (--profiling-funcs),
after the same optimisations as the real link, so its names and its calls
are the real module's. OUT.txt gets one name a line, for -sASYNCIFY_ADD=@OUT.txt.
"""
import re
import subprocess
import sys

FUNC = re.compile(r"^ \(func \$(\S+)")
CALL = re.compile(r"\(call \$([^\s()]+)")
ESCAPE = re.compile(r"\\([0-9a-fA-F]{2})")


def readable(name):
    """The name as the module's name section holds it (wasm-dis escapes some bytes)."""
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), name)


def library(name):
    """A function of the C library (no parameter list) or the C++ one. A
    std::function's call is the program's own indirect call made through the
    library: it counts as ours."""
    if "(" not in name:
        return True
    head = name.split("(", 1)[0]
    if "std::__2::__function::" in head or "std::__2::function<" in head:
        return False
    return head.startswith(("__", "abi::")) or "std::" in head or head.startswith("operator")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[2])
    probe, out = sys.argv[1:3]
    dis = sys.argv[3] if len(sys.argv) > 3 else "wasm-dis"
    text = subprocess.run([dis, probe], check=True, capture_output=True, text=True).stdout
    callers = {}  # callee -> functions calling it directly
    indirect = set()
    current = None
    for line in text.splitlines():
        found = FUNC.match(line)
        if found:
            current = readable(found.group(1))
            continue
        if current is None:
            continue
        if "call_indirect" in line:
            indirect.add(current)
        for callee in CALL.findall(line):
            callers.setdefault(readable(callee), set()).add(current)
    seeds = sorted(f for f in indirect if not library(f))
    if not seeds:
        sys.exit("asyncify_list: no indirect call of the program's own in " + probe +
                 " (were its names kept? link it with --profiling-funcs)")
    chosen, todo = set(seeds), list(seeds)
    while todo:
        for caller in callers.get(todo.pop(), ()):
            if caller not in chosen:
                chosen.add(caller)
                todo.append(caller)
    with open(out, "w", encoding="utf-8") as f:
        for name in sorted(chosen):
            f.write(name + "\n")
    print(f"asyncify_list: {len(seeds)} functions of ours make indirect calls; "
          f"with their callers {len(chosen)} are instrumented")


if __name__ == "__main__":
    main()
