#!/usr/bin/env python3
"""check_speech_test.py -- the speech check names every text shown and not said.

Usage: check_speech_test.py CHECK_SPEECH
Small traces, each with one way a text can go unsaid, and one where all is said.
"""
import os
import subprocess
import sys
import tempfile

SAID = """100 text 31 352 할아버지: 바우야,
100 text 31 368 길을 나서라.
101 speak stop
101 speak 할아버지: 바우야, 길을 나서라.
200 key 28 down
300 menu 2
300 speak 새로운 게임 시작, 1/2
400 key 28 down
500 text 300 40 먹구름대왕이 깨어났다.
500 text 299 39 먹구름대왕이 깨어났다.
501 speak 먹구름대왕이 깨어났다.
600 key 28 down
"""
CASES = [
    ("everything said", SAID, 0, []),
    ("a message page never said", SAID.replace("101 speak 할아버지: 바우야, 길을 나서라.\n", ""), 1,
     ["message shown and not said: 할아버지: 바우야,", "message shown and not said: 길을 나서라."]),
    ("a page said only after the key that turned it",
     SAID.replace("101 speak 할아버지: 바우야, 길을 나서라.\n200 key 28 down\n",
                  "200 key 28 down\n201 speak 할아버지: 바우야, 길을 나서라.\n"), 1,
     ["message shown and not said: 할아버지: 바우야,"]),
    ("a menu opened in silence", SAID.replace("300 speak 새로운 게임 시작, 1/2\n", ""), 1,
     ["menu shown and not said"]),
    ("a story line never said", SAID.replace("501 speak 먹구름대왕이 깨어났다.\n", ""), 1,
     ["story shown and not said: 먹구름대왕이 깨어났다."]),
    ("a run without speech", "100 present\n200 key 28 down\n", 1, ["holds nothing said"]),
]


def main():
    check = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, trace, code, wanted in CASES:
            path = os.path.join(work, "trace.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(trace)
            run = subprocess.run([sys.executable, check, path], capture_output=True, text=True)
            missing = [w for w in wanted if w not in run.stdout]
            if run.returncode != code or missing:
                failures += 1
                print(f"FAIL {name}: exit {run.returncode} (wanted {code}), missing {missing}\n{run.stdout}")
        bad = subprocess.run([sys.executable, check, os.path.join(work, "none.txt")],
                             capture_output=True, text=True)
        if bad.returncode != 2 or "cannot read" not in bad.stderr:
            failures += 1
            print(f"FAIL a trace that is not there: exit {bad.returncode}\n{bad.stderr}")
    print("check_speech_test: %d of %d cases failed" % (failures, len(CASES) + 1) if failures
          else "check_speech_test: all cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
