#!/usr/bin/env python3
"""Placeholder: writes an empty glyph table (the real generator replaces it)."""
import sys
open(sys.argv[2], "w").write("// generated\n")
