#!/usr/bin/env python3
"""Draws the saver's icon, a gold star falling through snow over a night sky onto a snowy
ground, as a 32 x 32 icon in 16 colours and writes it as an .ico file."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "res"))
from vga_icon import SIZE, write_icon_main  # noqa: E402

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


if __name__ == "__main__":
    write_icon_main(draw, "make_icon.py")
