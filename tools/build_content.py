#!/usr/bin/env python3
"""Builds the free content pack: content/ sources -> the game's files in OUT_DIR.

Every module in tools/content/ that defines build(content_dir, out_dir) is run,
in file-name order. Each writes its own files in the game's exact formats.
The build is deterministic: the same sources give the same bytes.
"""
import importlib.util
import os
import sys

import toolargs


def main():
    parser = toolargs.Parser(__doc__)
    parser.add_argument("content", metavar="CONTENT_DIR", type=toolargs.data_dir,
                        help="the pack's sources (content/)")
    parser.add_argument("out", metavar="OUT_DIR", help="where the game's files go (build/data)")
    args = parser.parse_args()
    content_dir, out_dir = args.content, args.out
    os.makedirs(out_dir, exist_ok=True)
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "content")
    sys.path.insert(0, here)
    for name in sorted(os.listdir(here)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        spec = importlib.util.spec_from_file_location(name[:-3], os.path.join(here, name))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        if hasattr(module, "build"):
            module.build(content_dir, out_dir)


if __name__ == "__main__":
    main()
