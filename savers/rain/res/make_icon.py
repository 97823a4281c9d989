#!/usr/bin/env python3
"""Draws the saver's icon, a gold star falling through snow over a night sky onto a snowy
ground, as a 32 x 32 icon in 16 colours and writes it as an .ico file."""
import struct
import sys

SIZE = 32

# The sixteen colours of the standard VGA palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]  # (r, g, b)
NAVY, OLIVE, SILVER, GREEN, YELLOW, WHITE = 4, 3, 7, 2, 11, 15


def draw():
    pixels = [[NAVY] * SIZE for _ in range(SIZE)]
    # snowy ground with a small fir twig on it
    for y in range(26, SIZE):
        for x in range(SIZE):
            pixels[y][x] = WHITE if y > 26 or x % 3 else SILVER
    for x in range(3, 14):
        pixels[25 - (x - 3) // 4][x] = GREEN
        if x % 2:
            pixels[24 - (x - 3) // 4][x] = GREEN
    # snowflakes
    for x, y in [(3, 4), (9, 13), (14, 3), (20, 20), (26, 9), (29, 17), (5, 19), (24, 2), (17, 24)]:
        pixels[y][x] = WHITE
    # the eight-armed star
    cx, cy, arm = 18, 11, 5
    for d in range(-arm, arm + 1):
        pixels[cy][cx + d] = YELLOW
        pixels[cy + d][cx] = YELLOW
        if abs(d) < arm - 1:
            pixels[cy + d][cx + d] = OLIVE if abs(d) > 1 else YELLOW
            pixels[cy + d][cx - d] = OLIVE if abs(d) > 1 else YELLOW
    pixels[cy][cx] = WHITE
    return pixels


def ico(pixels):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    xor = bytearray()
    for row in reversed(pixels):  # bottom-up
        for x in range(0, SIZE, 2):
            xor.append((row[x] << 4) | row[x + 1])
    and_mask = bytes(SIZE * SIZE // 8)  # every pixel opaque
    image = header + palette + bytes(xor) + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: make_icon.py OUTPUT.ico", file=sys.stderr)
        sys.exit(2)
    with open(sys.argv[1], "wb") as f:
        f.write(ico(draw()))
