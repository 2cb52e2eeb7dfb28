#!/usr/bin/env python3
"""Placeholder: writes an empty glyph table (the real generator replaces it)."""
import sys
import os; os.makedirs(os.path.dirname(sys.argv[2]), exist_ok=True); open(sys.argv[2], "w").write("// generated\n")
