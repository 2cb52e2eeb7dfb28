"""xvfb.py -- an Xvfb for a benchmark on a display number it picks itself."""
import os
import subprocess
import sys


def start_xvfb(size="1280x1024"):
    """The server and its display (":N"); -displayfd lets Xvfb choose a free
    number, so runs in parallel never share one."""
    read, write = os.pipe()
    # -noreset: a game that ends as the server's only client would otherwise
    # reset the server under the next one's window.
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{size}x24", "-nolisten", "tcp",
                             "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write,))
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number or proc.poll() is not None:
        sys.exit("no Xvfb")
    return proc, f":{number}"
