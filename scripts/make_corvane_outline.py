#!/usr/bin/env python3
"""Generates the piece table of corvane's built-in outline.

The outline is the phrase "feathered flight" in outlined geometric lowercase
letters: 22 closed lines, 230 vertices, baseline at y = 0, ascenders at 18.6,
the descender of the g at -9.3, stretched along x to span -135.2 .. 160.2.

Run it and paste the output over the table in
savers/corvane/core/builtin_outline.cpp:
    python3 scripts/make_corvane_outline.py
"""
import math

ASCENDER = 18.6
DESCENDER = -9.3
X_HEIGHT = 11.6
STROKE = 2.4
LEFT, RIGHT = -135.2, 160.2


def arc(cx, cy, rx, ry, start_deg, end_deg, count):
    """count points from start to end (inclusive), degrees, counter-clockwise if end > start."""
    points = []
    for i in range(count):
        a = math.radians(start_deg + (end_deg - start_deg) * i / (count - 1))
        points.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return points


def ellipse(cx, cy, rx, ry, count):
    return [(cx + rx * math.cos(2 * math.pi * i / count), cy + ry * math.sin(2 * math.pi * i / count))
            for i in range(count)]


def meet_angle(cx, rx, x):
    """Angle (degrees, 0..90) where the ellipse's upper right quarter meets the vertical x."""
    return math.degrees(math.acos(max(-1.0, min(1.0, (x - cx) / rx))))


def shift(lines, dx):
    return [[(x + dx, y) for x, y in line] for line in lines]


# Every letter function returns (lines, advance); the letter starts at x = 0.

def letter_f():
    w = STROKE
    line = [(1.0, 0), (1.0 + w, 0), (1.0 + w, X_HEIGHT - w), (6.5, X_HEIGHT - w), (6.5, X_HEIGHT),
            (1.0 + w, X_HEIGHT), (1.0 + w, ASCENDER - w), (8.0, ASCENDER - w),
            (8.0, ASCENDER), (3.2, ASCENDER), (1.0, ASCENDER - 2.2), (1.0, X_HEIGHT), (-1.2, X_HEIGHT),
            (-1.2, X_HEIGHT - w), (1.0, X_HEIGHT - w)]
    return [line], 9.0


def letter_e():
    w = STROKE
    cx, cy, rx, ry = 5.6, X_HEIGHT / 2, 5.6, X_HEIGHT / 2
    irx, iry = rx - w, ry - w
    bar = w / 2 * 0.8
    top = math.degrees(math.asin(bar / iry))
    outer = arc(cx, cy, rx, ry, 0, 320, 8)
    inner_back = arc(cx, cy, irx, iry, 320, 180 + top, 4)
    bar_right = (cx + math.sqrt(irx * irx * (1 - (bar / iry) ** 2)), cy - bar)
    line1 = outer + inner_back + [bar_right]
    counter = arc(cx, cy, irx, iry, top, 180 - top, 5)
    return [line1, counter], 12.6


def bowl_with_stem(stem_top, stem_bottom, hook):
    """A bowl joined to a stem on its right: a, d and g."""
    w = STROKE
    cx, cy, rx, ry = 5.4, X_HEIGHT / 2, 5.4, X_HEIGHT / 2
    sx = cx + rx - w * 0.6
    a1 = meet_angle(cx, rx, sx)
    outer = [(sx + w, stem_bottom if not hook else DESCENDER + 2.2)]
    if hook:
        outer = [(sx + w, DESCENDER + 2.2), (sx + w - 2.2, DESCENDER), (sx - 7.5, DESCENDER),
                 (sx - 7.5, DESCENDER + w), (sx - 1.0, DESCENDER + w), (sx, DESCENDER + w + 1.0)]
        bowl = arc(cx, cy, rx, ry, 360 - a1, a1, 8)
        outer += bowl + [(sx, stem_top), (sx + w, stem_top)]
    else:
        outer = [(sx + w, 0), (sx + w, stem_top), (sx, stem_top)]
        outer += arc(cx, cy, rx, ry, a1, 360 - a1, 8)
        outer += [(sx, 0)]
    counter = ellipse(cx, cy, sx - cx, ry - w, 6)
    return [outer, counter], sx + w + 1.6


def letter_a():
    return bowl_with_stem(X_HEIGHT, 0, False)


def letter_d():
    return bowl_with_stem(ASCENDER, 0, False)


def letter_g():
    return bowl_with_stem(X_HEIGHT, 0, True)


def letter_t():
    w = STROKE
    line = [(1.5, 0), (6.5, 0), (6.5, w), (4.6, w), (1.5 + w, w + 1.0), (1.5 + w, X_HEIGHT - w),
            (6.2, X_HEIGHT - w), (6.2, X_HEIGHT), (1.5 + w, X_HEIGHT), (1.5 + w, 15.2), (1.5, 15.2),
            (1.5, X_HEIGHT), (-0.6, X_HEIGHT), (-0.6, X_HEIGHT - w), (1.5, X_HEIGHT - w)]
    return [line], 8.0


def arch(stem_top, legs):
    """A stem with an arch to a right leg: h (and r with a shortened leg)."""
    w = STROKE
    right = 10.0
    cx, cy = (w + right) / 2, X_HEIGHT - 4.0
    rx, ry = (right - w) / 2 + w / 2, 4.0
    line = [(0, 0), (w, 0), (w, cy)]
    line += arc(cx, cy, rx - w, ry - w, 180, 0, 4)[1:-1]
    line += [(right - w, cy), (right - w, 0), (right, 0), (right, cy)]
    line += arc(cx, cy, rx, ry, 0, 180, 5)[1:-1]
    line += [(w, X_HEIGHT - 1.0), (w, stem_top), (0, stem_top)]
    return [line], right + 1.8


def letter_h():
    return arch(ASCENDER, True)


def letter_r():
    w = STROKE
    line = [(0, 0), (w, 0), (w, X_HEIGHT - 4.5)]
    line += arc(w + 3.6, X_HEIGHT - 4.5, 3.6, 4.5 - w, 180, 90, 4)[1:]
    line += [(7.4, X_HEIGHT - w), (7.4, X_HEIGHT)]
    line += arc(w + 3.6, X_HEIGHT - 4.5, 3.6 + 0.4, 4.5, 90, 150, 3)[:-1]
    line += [(w, X_HEIGHT - 1.2), (w, X_HEIGHT), (0, X_HEIGHT)]
    return [line], 8.6


def letter_l():
    w = STROKE
    line = [(0, 1.4), (1.4, 0), (4.0, 0), (4.0, w), (w, w), (w, ASCENDER), (0, ASCENDER)]
    return [line], 5.6


def letter_i():
    w = STROKE
    stem = [(0, 0), (w, 0), (w, X_HEIGHT), (0, X_HEIGHT)]
    dot = [(0, 13.6), (w, 13.6), (w, 16.0), (0, 16.0)]
    return [stem, dot], 4.4


LETTERS = {'f': letter_f, 'e': letter_e, 'a': letter_a, 't': letter_t, 'h': letter_h, 'r': letter_r,
           'd': letter_d, 'l': letter_l, 'i': letter_i, 'g': letter_g}


def layout(text):
    lines, x = [], 0.0
    for ch in text:
        if ch == ' ':
            x += 7.0
            continue
        letter_lines, advance = LETTERS[ch]()
        lines += shift(letter_lines, x)
        x += advance
    xs = [p[0] for line in lines for p in line]
    lo, hi = min(xs), max(xs)
    scale = (RIGHT - LEFT) / (hi - lo)
    return [[(LEFT + (px - lo) * scale, py) for px, py in line] for line in lines]


def main():
    lines = layout("feathered flight")
    count = sum(len(l) for l in lines)
    xs = [p[0] for l in lines for p in l]
    ys = [p[1] for l in lines for p in l]
    print(f"// {len(lines)} closed lines, {count} vertices, "
          f"x {min(xs):.4f} .. {max(xs):.4f}, y {min(ys):.4f} .. {max(ys):.4f}")
    print(f'    " *SHAPE_LINECOUNT {len(lines)}",')
    for n, line in enumerate(lines):
        print(f'    " *SHAPE_LINE {n} {{", " *SHAPE_CLOSED", " *SHAPE_VERTEXCOUNT {len(line)}",')
        for i, (x, y) in enumerate(line):
            print(f'    " *SHAPE_VERTEX_KNOT {i} {x:.4f} {y:.4f} 0.0000",')
        print('    " }",')
    print('    " }",')


if __name__ == "__main__":
    main()
