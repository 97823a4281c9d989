#!/usr/bin/env python3
"""Draws the saver's three pictures and writes them into OUTPUT_DIR:

  corvane.ico   icon 128: a dart trailing a glowing ribbon on black, 32 x 32 in 16 colours
  blank.cur     cursor 129: 32 x 32, every pixel transparent
  ribbon.bmp    bitmap 131: 64 x 64, 24 bits, grey and the same along every row, black in the
                first and last rows and about 247 in the two middle rows
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "res"))
from vga_icon import SIZE as ICON_SIZE, icon_file  # noqa: E402

BLACK, TEAL, NAVY, BLUE, CYAN, WHITE, GREY = 0, 6, 4, 12, 14, 15, 8


def ribbon_level(row, size=64, peak=247.0):
    """A bell across the ribbon: zero at both edges, flat at the top."""
    s = math.sin(math.pi * row / (size - 1))
    return int(round(peak * s * s))


def ribbon_bmp(size=64):
    row_bytes = (size * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in range(size):  # bottom row first; the picture is symmetric anyway
        level = ribbon_level(row, size)
        pixels += bytes([level]) * (size * 3) + bytes(row_bytes - size * 3)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def blank_cursor(size=32):
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("BBBB", 0, 0, 0, 0) + struct.pack("BBBB", 255, 255, 255, 0)
    xor_mask = bytes(size * size // 8)           # nothing drawn...
    and_mask = bytes([0xFF]) * (size * size // 8)  # ...and the screen left as it is
    image = info + palette + xor_mask + and_mask
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, 0, 0, len(image), 22)
    return directory + image


def icon_pixels():
    size = ICON_SIZE
    pixels = [[BLACK] * size for _ in range(size)]
    # The ribbon: a soft band curving up from the lower left, brightest along its middle.
    for x in range(2, 24):
        centre = 24 - 10 * math.sin(math.pi * (x - 2) / 44) - (x - 2) * 0.35
        for dy in range(-3, 4):
            y = int(round(centre + dy))
            if 0 <= y < size:
                pixels[y][x] = {0: CYAN, 1: TEAL, 2: BLUE, 3: NAVY}[abs(dy)] if x > 5 else NAVY
    # The dart at the ribbon's head, pointing up and to the right.
    tip_x, tip_y = 29, 6
    for step in range(0, 7):
        for side in range(-(step // 2), step // 2 + 1):
            x, y = tip_x - step + side, tip_y + step + side
            if 0 <= x < size and 0 <= y < size:
                pixels[y][x] = WHITE if step < 4 else GREY
    return pixels


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: make_images.py OUTPUT_DIR", file=sys.stderr)
        sys.exit(2)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in (("corvane.ico", icon_file(icon_pixels())), ("blank.cur", blank_cursor()),
                       ("ribbon.bmp", ribbon_bmp())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
