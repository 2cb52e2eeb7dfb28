#!/usr/bin/env python3
"""Placeholder content builder: makes the data directory (the real builder replaces it)."""
import os, sys
os.makedirs(sys.argv[2], exist_ok=True)
