#!/usr/bin/env python3
"""The texts tool: every character of the sources' literals gets its cp949
bytes, and a literal cp949 cannot hold stops the build naming file and line.
Arguments: the tools dir, a scratch dir."""
import os
import shutil
import subprocess
import sys

tools, scratch = sys.argv[1:3]
shutil.rmtree(scratch, ignore_errors=True)
src = os.path.join(scratch, "src", "towns")
os.makedirs(src)
fail = []


def run(files):
    for name, text in files.items():
        with open(os.path.join(src, name), "w", encoding="utf-8") as f:
            f.write(text)
    out = os.path.join(scratch, "out.cpp")
    if os.path.exists(out):
        os.remove(out)
    p = subprocess.run([sys.executable, os.path.join(tools, "make_texts.py"),
                        os.path.join(scratch, "src"), out], capture_output=True, text=True)
    return p, (open(out, encoding="utf-8").read() if os.path.exists(out) else None)


good = {"shop.cpp": '// ą in a comment is no text\n'
                    'const char* a = T("없음"); char c = \'"\'; const char* b = "\\xEF\\xBB";\n'
                    'const char* r = R"(바우)";\n/* "ŋ" */\n'}
p, table = run(good)
if p.returncode != 0 or table is None:
    fail.append("a clean tree failed: %s" % p.stderr)
else:
    for ch, row in (("없", "{0xC5C6, 0xBE, 0xF8}"), ("음", "{0xC74C, 0xC0, 0xBD}"),
                    ("바", "{0xBC14, 0xB9, 0xD9}"), ("우", "{0xC6B0, 0xBF, 0xEC}")):
        if row not in table:
            fail.append("no row %s for %s" % (row, ch))
    if "BUILTIN_CHARACTER_COUNT = 4;" not in table:
        fail.append("the table holds more than the four characters of the texts")

bad = dict(good)
bad["inn.cpp"] = 'int x;\nconst char* t = T("묵어감 ą");\n'
p, table = run(bad)
if p.returncode == 0:
    fail.append("a literal cp949 cannot hold did not stop the tool")
if "inn.cpp:2:" not in p.stderr or "U+0105" not in p.stderr:
    fail.append("the message does not name the file, line and character: %r" % p.stderr)
if table is not None:
    fail.append("a table was written although a text could not be")

for f in fail:
    print("FAIL:", f)
sys.exit(1 if fail else 0)
