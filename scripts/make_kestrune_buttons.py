#!/usr/bin/env python3
"""Draws kestrune's button pictures: one JPEG per stem and state ("<stem>n.jpg" normal,
"<stem>m.jpg" under the mouse, "<stem>d.jpg" pressed) from a CJK font.

    make_kestrune_buttons.py --out DIR [--font FILE] [--list]

Each picture has the pixel size of the place its button takes in its window (the windows
are laid out in pixels at 96 DPI: 15 twips a pixel), so the program shows it 1:1. The
looks: normal is a raised face, hover the same face lit with a gold rim, pressed a sunken
face with the text pushed down and to the right by a pixel.

The start button of the countdown (stem "1") carries no text: the label on top of it
shows "启动" or "停止", so its pictures are the plain face.
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# stem: (width, height, palette, window) — the sizes the windows lay their buttons out at.
BUTTONS = {
    # main window (800 x 400): execute-now row, countdown start, title-row buttons, table buttons
    "注销": (80, 32, "power", "main"),
    "待机": (80, 32, "power", "main"),
    "重启": (80, 32, "power", "main"),
    "关机": (80, 32, "power", "main"),
    "1": (96, 36, "start", "main"),
    "托盘": (64, 26, "blue", "main"),
    "设置": (64, 26, "blue", "main"),
    "退出": (64, 26, "blue", "main"),
    "条件执行": (64, 26, "blue", "main"),
    "新增": (72, 28, "blue", "main"),
    "删除": (72, 28, "blue", "main"),
    "全删": (72, 28, "blue", "main"),
    # warning window (450 x 309)
    "我知道了": (128, 40, "power", "warning"),
    "推迟": (80, 32, "blue", "warning"),
    "取消本次": (96, 32, "blue", "warning"),
    # add dialog
    "增加": (80, 30, "blue", "add"),
    "关闭": (80, 30, "blue", "add"),
    "选择": (48, 22, "blue", "add"),
    # settings window
    "预览": (60, 24, "blue", "settings"),
    "保存": (80, 30, "blue", "settings"),
    "取消": (80, 30, "blue", "settings"),
    # conditional-run window (its 关闭 is the add dialog's picture)
    "刷新": (60, 24, "blue", "condition"),
    "启动": (80, 30, "start", "condition"),
    "停止": (80, 30, "power", "condition"),
}

# The wording on a picture; the countdown's start button has its label on top instead.
BLANK_STEMS = {"1"}

# Face colours: (top of the gradient, bottom of the gradient, border).
PALETTES = {
    "blue": ((96, 150, 214), (34, 82, 150), (18, 44, 88)),
    "power": ((214, 92, 80), (148, 34, 28), (80, 16, 12)),
    "start": ((104, 188, 110), (34, 118, 48), (16, 64, 24)),
}
HOVER_RIM = (255, 206, 84)
TEXT = (255, 255, 255)
SHADOW = (0, 0, 0)
SCALE = 4  # drawn at 4x and scaled down, for smooth edges and glyphs
STATES = ("n", "m", "d")


def lighten(colour, amount):
    return tuple(min(255, round(c + (255 - c) * amount)) for c in colour)


def darken(colour, amount):
    return tuple(max(0, round(c * (1 - amount))) for c in colour)


def gradient(size, top, bottom):
    width, height = size
    column = Image.new("RGB", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((width, height))


def fitting_font(font_path, text, box_width, box_height):
    """The largest size at which the text fits the box, starting from 70 % of its height."""
    size = max(8, int(box_height * 0.7))
    while True:
        font = ImageFont.truetype(font_path, size)
        left, top, right, bottom = font.getbbox(text)
        if (right - left <= box_width and bottom - top <= box_height) or size <= 8:
            return font
        size -= 1


def draw_button(stem, state, font_path):
    width, height, palette_name, _ = BUTTONS[stem]
    top, bottom, border = PALETTES[palette_name]
    if state == "m":
        top, bottom = lighten(top, 0.28), lighten(bottom, 0.22)
    elif state == "d":
        # sunken: darker, and lit from below instead of above
        top, bottom = darken(bottom, 0.25), darken(top, 0.15)

    w, h, s = width * SCALE, height * SCALE, SCALE
    radius = 4 * s
    picture = Image.new("RGB", (w, h), border)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((s, s, w - 1 - s, h - 1 - s), radius - s, fill=255)
    picture.paste(gradient((w, h), top, bottom), (0, 0), mask)

    draw = ImageDraw.Draw(picture)
    if state == "d":
        # inner shadow along the top and left edges
        draw.rounded_rectangle((s, s, w - 1 - s, h - 1 - s), radius - s,
                               outline=darken(top, 0.45), width=2 * s)
    else:
        # bevel: a light line inside the top edge, a dark one inside the bottom edge
        draw.line((radius, 2 * s, w - radius, 2 * s), fill=lighten(top, 0.55), width=s)
        draw.line((radius, h - 2 * s - 1, w - radius, h - 2 * s - 1), fill=darken(bottom, 0.3),
                  width=s)
    if state == "m":
        draw.rounded_rectangle((0, 0, w - 1, h - 1), radius, outline=HOVER_RIM, width=2 * s)
    else:
        draw.rounded_rectangle((0, 0, w - 1, h - 1), radius, outline=border, width=s)

    if stem not in BLANK_STEMS:
        font = fitting_font(font_path, stem, w - 8 * s, h - 6 * s)
        left, text_top, right, text_bottom = font.getbbox(stem)
        x = (w - (right - left)) / 2 - left
        y = (h - (text_bottom - text_top)) / 2 - text_top
        if state == "d":
            x, y = x + s, y + s
        draw.text((x + s, y + s), stem, font=font, fill=darken(bottom, 0.6))
        draw.text((x, y), stem, font=font, fill=TEXT)

    return picture.resize((width, height), Image.LANCZOS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="folder for the pictures (created if needed)")
    parser.add_argument("--font", default=DEFAULT_FONT, help="a TrueType font with CJK glyphs")
    parser.add_argument("--list", action="store_true",
                        help="print the file names, one a line, and draw nothing")
    options = parser.parse_args()

    names = [f"{stem}{state}.jpg" for stem in BUTTONS for state in STATES]
    if options.list:
        print("\n".join(names))
        return 0
    if not options.out:
        parser.error("--out is needed to draw")
    if not os.path.isfile(options.font):
        print(f"make_kestrune_buttons: font {options.font} not found", file=sys.stderr)
        return 1

    os.makedirs(options.out, exist_ok=True)
    for stem, (width, height, _, window) in BUTTONS.items():
        for state in STATES:
            picture = draw_button(stem, state, options.font)
            # 4:4:4 keeps the thin strokes of the glyphs free of colour fringes
            picture.save(os.path.join(options.out, f"{stem}{state}.jpg"), "JPEG", quality=94,
                         subsampling=0)
        print(f"{stem}: {width} x {height} px ({window} window)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
