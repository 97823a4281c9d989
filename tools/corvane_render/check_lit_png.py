#!/usr/bin/env python3
"""Fails unless a PNG written by corvane_render has enough non-black pixels.

    check_lit_png.py FILE MIN_PERCENT

Reads 8-bit RGB PNGs with the standard library only.
"""
import struct
import sys
import zlib


def read_rgb(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                raise ValueError("expected 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            upleft = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upleft)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def main():
    path, minimum = sys.argv[1], float(sys.argv[2])
    width, height, rows = read_rgb(path)
    lit = sum(1 for row in rows for i in range(0, len(row), 3) if row[i] or row[i + 1] or row[i + 2])
    share = 100.0 * lit / (width * height)
    print(f"{path}: {width}x{height}, {share:.2f}% lit")
    sys.exit(0 if share >= minimum else 1)


if __name__ == "__main__":
    main()
