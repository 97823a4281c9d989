#!/usr/bin/env python3
"""Draws the saver's icon, a firework bursting over a dark sky, as a 32 x 32 icon in 16 colours
and writes it as an .ico file."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "res"))
from vga_icon import SIZE, write_icon_main  # noqa: E402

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


if __name__ == "__main__":
    write_icon_main(draw, "make_icon.py")
