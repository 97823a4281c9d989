#!/usr/bin/env python3
"""Draws the scheduler's icon, a clock face with a red power sign in its lower half, at 32 x 32
and 16 x 16 pixels in 32-bit colour with alpha, and writes both as one .ico file."""
import math
import struct
import sys


def pixel(size, x, y):
    """The colour (r, g, b, a) of one pixel, sampled 4 x 4 times for smooth edges."""
    samples = []
    for sy in range(4):
        for sx in range(4):
            px = (x + (sx + 0.5) / 4) / size * 32.0
            py = (y + (sy + 0.5) / 4) / size * 32.0
            samples.append(shade(px, py))
    r = sum(s[0] * s[3] for s in samples)
    g = sum(s[1] * s[3] for s in samples)
    b = sum(s[2] * s[3] for s in samples)
    a = sum(s[3] for s in samples)
    if a == 0:
        return (0, 0, 0, 0)
    return (round(r / a), round(g / a), round(b / a), round(a / len(samples) * 255))


def shade(x, y):
    """The picture on a 32 x 32 plane; returns (r, g, b, coverage 0..1)."""
    cx, cy = 16.0, 16.0
    d = math.hypot(x - cx, y - cy)
    if d > 15.0:
        return (0, 0, 0, 0)
    if d > 13.0:
        return (34, 68, 122, 1)          # the dark blue rim
    colour = (236, 242, 250)             # the face
    # hour ticks
    angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
    if 10.5 < d < 12.5 and min(angle % 30, 30 - angle % 30) < 4:
        colour = (34, 68, 122)
    # the hands: ten past ten
    for length, degrees, width in ((7.0, -60.0 - 90.0, 1.3), (10.0, 60.0 - 90.0, 1.0)):
        ex = cx + length * math.cos(math.radians(degrees))
        ey = cy + length * math.sin(math.radians(degrees))
        if distance_to_segment(x, y, cx, cy, ex, ey) < width:
            colour = (20, 20, 20)
    # a red power sign in the lower half
    px, py = 16.0, 22.5
    pd = math.hypot(x - px, y - py)
    pa = math.degrees(math.atan2(y - py, x - px)) % 360
    if 3.0 < pd < 4.6 and not (240 < pa < 300):
        colour = (210, 20, 20)
    if abs(x - px) < 0.8 and py - 5.2 < y < py - 0.5:
        colour = (210, 20, 20)
    return colour + (1,)


def distance_to_segment(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy))


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):  # bottom-up
        row = bytearray()
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytes(mask_row * size)  # alpha decides; the mask is all opaque
    return header + b"".join(rows) + and_mask


def ico(sizes):
    images = [image(s) for s in sizes]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + b"".join(images)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: make_icon.py OUTPUT.ico", file=sys.stderr)
        sys.exit(2)
    with open(sys.argv[1], "wb") as f:
        f.write(ico([32, 16]))
