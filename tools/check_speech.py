#!/usr/bin/env python3
"""check_speech.py -- every text the game shows is also said, by a run's trace.

A run with speech on (ravmel --speech --trace FILE) traces each text drawn
("text X Y TEXT"), each menu opened ("menu ROWS") and each text said
("speak TEXT"). This check reads such a trace and names every text that
was shown and not said before the player could act on it (the next key
press), in three kinds:

  message   a line of the message window (x 31, y 352..416)
  story     a story line (drawn twice, one pixel apart, for its shadow)
  menu      a menu opened whose row under the cursor was not said

Exit 0 when nothing went unsaid, 1 with the list, 2 for a bad argument.
"""

import bisect
import re
import sys

import toolargs

LINE = re.compile(r"^(\d+) (\S+)(?: (.*))?$")
MESSAGE_X = 31
MESSAGE_ROWS = range(352, 417)


def shown_texts(events):
    """(index, kind, text) for each text the check follows."""
    shown = []
    previous = None
    for i, (_, event, rest) in enumerate(events):
        if event == "menu":
            shown.append((i, "menu", ""))
        if event != "text":
            previous = None if event != "present" else previous
            continue
        x, y, text = rest.split(" ", 2)
        x, y = int(x), int(y)
        if x == MESSAGE_X and y in MESSAGE_ROWS:
            shown.append((i, "message", text))
        elif previous and previous[2] == text and (previous[0] - 1, previous[1] - 1) == (x, y):
            shown.append((i, "story", text))
        previous = (x, y, text)
    return shown


def check(trace_text):
    """The parsed events, and (clock, kind, text) for each text shown and not
    said between the key press before it and the next one after it."""
    events = []
    for line in trace_text.splitlines():
        m = LINE.match(line)
        if m:
            events.append((int(m.group(1)), m.group(2), m.group(3) or ""))
    presses = [i for i, (_, event, rest) in enumerate(events)
               if event == "key" and rest.endswith(" down")]
    # The voice says the screen's spaced words as words ("공  격" as "공격"):
    # texts are compared without their spaces.
    said = {i: "".join(rest.split()) for i, (_, event, rest) in enumerate(events)
            if event == "speak" and rest != "stop"}
    unsaid = []
    for i, kind, text in shown_texts(events):
        after = bisect.bisect_right(presses, i)
        first = presses[after - 1] if after > 0 else 0
        last = presses[after] if after < len(presses) else len(events)
        wanted = "".join(text.split())
        if not any(wanted in said[j] for j in range(first, last) if j in said):
            unsaid.append((events[i][0], kind, text))
    return events, unsaid


def main():
    parser = toolargs.Parser(__doc__)
    parser.add_argument("trace", metavar="TRACE",
                        help="the trace of a run with --speech")
    args = parser.parse_args()
    try:
        with open(args.trace, encoding="utf-8") as f:
            trace_text = f.read()
    except OSError as e:
        parser.error("cannot read %s: %s" % (args.trace, e.strerror))
    events, unsaid = check(trace_text)
    shown = shown_texts(events)
    if not any(e[1] == "speak" for e in events):
        print("check_speech.py: %s holds nothing said: was the run made with --speech?" % args.trace)
        return 1
    for clock, kind, text in unsaid:
        print("%d ms: %s shown and not said: %s" % (clock, kind, text))
    counts = {kind: sum(1 for s in shown if s[1] == kind) for kind in ("message", "story", "menu")}
    summary = ", ".join("%s %d" % (kind, n) for kind, n in counts.items())
    if unsaid:
        print("speech: %d of the texts shown were not said (%s shown)" % (len(unsaid), summary))
        return 1
    print("speech: everything shown was said (%s)" % summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
