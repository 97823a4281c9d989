#!/usr/bin/env python3
"""Draws the saver's icon, a firework bursting over a dark sky, as a 32 x 32 icon in 16 colours
and writes it as an .ico file."""
import math
import struct
import sys

SIZE = 32

# The sixteen colours of the standard VGA palette, as blue, green, red, reserved.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]  # (r, g, b)
BLACK, NAVY, GREY, RED, LIME, YELLOW, MAGENTA, CYAN, WHITE = 0, 4, 8, 9, 10, 11, 13, 14, 15


def draw():
    pixels = [[BLACK] * SIZE for _ in range(SIZE)]
    # dusk glow along the bottom rows
    for y in range(26, SIZE):
        for x in range(SIZE):
            pixels[y][x] = NAVY if y < 29 else (1 if (x + y) % 2 else NAVY)
    centre_x, centre_y = 16, 12
    colours = [RED, YELLOW, LIME, CYAN, MAGENTA, WHITE]
    for ray in range(16):
        angle = ray * 2 * math.pi / 16
        colour = colours[ray % len(colours)]
        for step in range(2, 11):
            if step % 2 and step > 6:
                continue  # the outer part of each ray crumbles
            x = round(centre_x + step * math.cos(angle))
            y = round(centre_y + step * math.sin(angle) * 0.9)
            if 0 <= x < SIZE and 0 <= y < SIZE:
                pixels[y][x] = colour if step > 3 else WHITE
    pixels[centre_y][centre_x] = WHITE
    # the rising trail of the shell
    for y in range(centre_y + 12, SIZE - 2):
        pixels[y][centre_x] = GREY if y % 2 else YELLOW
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
