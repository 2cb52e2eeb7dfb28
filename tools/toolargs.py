"""toolargs.py -- the command lines of the tools: the same words for the same things.

Every tool meant to be run builds its parser here: `--help` prints the tool's
own docstring, and a bad argument is one line on stderr ("tool: ...") with exit
code 2. The positional arguments keep one name each across the tools:
DATA_DIR (a built data directory), HEADLESS (the ravmel-headless program),
KEYS (a key script), OUT_DIR and OUT (where output goes).
"""
import argparse
import os
import sys


class Parser(argparse.ArgumentParser):
    """argparse with the tool's docstring as its help and one-line errors."""

    def __init__(self, doc, **kwargs):
        super().__init__(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter,
                         **kwargs)

    def error(self, message):
        self.exit(2, f"{self.prog}: {message} (see {self.prog} --help)\n")


def data_dir(value):
    """A data directory that exists."""
    if not os.path.isdir(value):
        raise argparse.ArgumentTypeError(f"{value} is not a directory")
    return value


def existing_file(value):
    if not os.path.isfile(value):
        raise argparse.ArgumentTypeError(f"{value} is not a file")
    return value


def program(value):
    """A program that can be run (the headless game, most often)."""
    if not (os.path.isfile(value) and os.access(value, os.X_OK)):
        raise argparse.ArgumentTypeError(f"{value} is not a program that can be run")
    return value


def positive_int(value):
    try:
        number = int(value)
    except ValueError:
        number = 0
    if number < 1:
        raise argparse.ArgumentTypeError(f"{value} is not a whole number above 0")
    return number


def add_data_dir(parser, help="the built data directory (build/data)"):
    parser.add_argument("data", metavar="DATA_DIR", type=data_dir, help=help)


def add_headless(parser):
    parser.add_argument("headless", metavar="HEADLESS", type=program,
                        help="the headless game (build/ravmel-headless)")


def fail(message, code=1):
    """Ends a tool with one line on stderr."""
    print(f"{os.path.basename(sys.argv[0])}: {message}", file=sys.stderr)
    sys.exit(code)
