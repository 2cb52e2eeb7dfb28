"""Shared helpers of the content modules: table reading, cp949 fields, packing."""
import os
import struct


class ContentError(Exception):
    """A source file that cannot be built; the message names the file and line."""


def read_table(path):
    """Reads a text table: '#' comments, a header line of column names, then one record a
    line. Returns a list of dicts (strings), each with '_line' for messages."""
    rows, header = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].rstrip() if not line.lstrip().startswith("#") else ""
            if not text.strip():
                continue
            cells = text.split()
            if header is None:
                header = cells
                continue
            if len(cells) < len(header) - (1 if header[-1] == "note" else 0):
                raise ContentError(f"{path}:{number}: expected columns {' '.join(header)}")
            row = dict(zip(header, cells))
            if header[-1] == "note":
                row["note"] = " ".join(cells[len(header) - 1:])
            row["_line"] = f"{path}:{number}"
            rows.append(row)
    return rows


def numbered(rows, path):
    """Checks that the 'no' column runs 0, 1, 2, ... and returns the rows."""
    for i, row in enumerate(rows):
        if int(row["no"]) != i:
            raise ContentError(f"{row['_line']}: record number {row['no']}, expected {i}")
    return rows


def text_field(text, size, where):
    """A cp949 text in a NUL-terminated field of `size` bytes."""
    data = text.encode("cp949")
    if len(data) > size - 1:
        raise ContentError(f"{where}: '{text}' is {len(data)} bytes, the field holds {size - 1}")
    return data + b"\0" * (size - len(data))


def int8(value, where):
    v = int(value)
    if not -128 <= v <= 127:
        raise ContentError(f"{where}: {v} does not fit a signed byte")
    return struct.pack("<b", v)


def int16(value, where):
    v = int(value)
    if not -32768 <= v <= 32767:
        raise ContentError(f"{where}: {v} does not fit a signed 16-bit number")
    return struct.pack("<h", v)


def write(out_dir, name, data):
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(data)
