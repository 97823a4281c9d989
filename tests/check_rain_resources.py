#!/usr/bin/env python3
"""Reads the resources of the built rain.scr and checks what Windows and the screen saver host
read from them: the icon group 128, neither a string 1 (the display name, so Windows names
the saver after its file) nor an icon 100 (the saver window's class icon), and the settings
dialog 2003 with its German texts, field ids and layout.

With --font (a bitmap "MS Sans Serif" file), each label is also measured in that font at 8
points: the labels are sized to their texts, so a text that no longer fits would be cut off."""
import argparse
import sys

from pe_resources import (RT_DIALOG, RT_GROUP_ICON, RT_ICON, read_bitmap_font_widths, read_dialog,
                          read_resources, read_strings, report)

BUTTON, EDIT, STATIC = 0x80, 0x81, 0x82
WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME = 0x80000000, 0x00C00000, 0x00080000, 0x80
WS_BORDER, ES_AUTOHSCROLL, ES_NUMBER, ES_READONLY = 0x00800000, 0x80, 0x2000, 0x800
BS_TYPEMASK, BS_PUSHBUTTON, BS_DEFPUSHBUTTON = 0xF, 0, 1
NO_ID = 0xFFFF

# id, class, text (None: not checked), x, y, cx, cy; in tab order.
DIALOG_2003 = [
    (NO_ID, STATIC, "Maximale Anzahl fallender Schneeflocken:", 7, 11, 134, 8),
    (1007, EDIT, "", 250, 9, 51, 12),
    (NO_ID, STATIC, "Maximale Anzahl fallender Sterne:", 7, 27, 107, 8),
    (1000, EDIT, "", 250, 25, 51, 12),
    (NO_ID, STATIC, "Maximale Anzahl gleichzeitig Wachsender Tannenzweige:", 7, 43, 184, 8),
    (1001, EDIT, "", 250, 41, 51, 12),
    (NO_ID, STATIC, "Maximale Anzahl gleichzeitig brennender Kerzen:", 7, 59, 154, 8),
    (1002, EDIT, "", 250, 58, 51, 12),
    (NO_ID, STATIC, "Warscheinlichkeit, das ein Stern auf einem Fenster liegen bleibt (in Prozent):", 7, 75, 239, 8),
    (1004, EDIT, "", 250, 74, 51, 12),
    (NO_ID, STATIC, "Warscheinlichkeit, das ein Stern auf einem Zweig liegen bleibt (in Prozent):", 7, 91, 235, 8),
    (1005, EDIT, "", 250, 90, 51, 12),
    (NO_ID, STATIC, "Anteil silberner Sterne:", 7, 107, 71, 8),
    (1006, EDIT, "", 250, 106, 51, 12),
    (NO_ID, STATIC, "Maximale Windstärke (nur Schneeflocken)", 7, 123, 134, 8),
    (1008, EDIT, "", 250, 121, 51, 12),
    (NO_ID, STATIC, None, 7, 138, 168, 17),  # our credit line, two lines
    (1, BUTTON, "OK", 198, 141, 50, 14),
    (2, BUTTON, "Abbrechen", 251, 141, 50, 14),
]


def check_dialog(dialog, problems):
    want_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    if dialog["style"] & want_style != want_style:
        problems.append(f"dialog 2003 style {dialog['style']:#x}")
    if dialog["title"] != "Weihnachts- Bildschirmschoner" or dialog["size"] != (308, 162):
        problems.append(f"dialog 2003: {dialog['title']!r} {dialog['size']}")
    if dialog["font"] != (8, "MS Sans Serif"):
        problems.append(f"dialog 2003 font {dialog['font']}")
    items = dialog["items"]
    for want, got in zip(DIALOG_2003, items):
        plain = got
        if want[2] is None:
            plain = plain[:2] + (None,) + plain[3:]
        if want != plain:
            problems.append(f"dialog 2003: control {plain}, expected {want}")
    if len(items) != len(DIALOG_2003):
        problems.append(f"dialog 2003 has {len(items)} controls")
    credit = [item for item in items if item[1] == STATIC and (item[3], item[4]) == (7, 138)]
    if credit and len(credit[0][2].split("\n")) > 2:
        problems.append("the credit line has more than two lines")
    for item, style in zip(items, dialog["item_styles"]):
        control_id, cls = item[0], item[1]
        if cls == EDIT:
            # Any text may be typed; a border, and long texts scroll.
            if not style & WS_BORDER or not style & ES_AUTOHSCROLL or style & (ES_NUMBER | ES_READONLY):
                problems.append(f"edit {control_id} style {style:#x}")
        if cls == BUTTON:
            kind = BS_DEFPUSHBUTTON if control_id == 1 else BS_PUSHBUTTON
            if style & BS_TYPEMASK != kind:
                problems.append(f"button {control_id} style {style:#x}")


def check_labels_fit(dialog, font_path, problems):
    """Each label's text in the dialog's font is no wider than the label, in the dialog units
    Windows derives from that font."""
    widths, height = read_bitmap_font_widths(font_path, 8)
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    base_x = (sum(widths[ord(c)] for c in letters) // 26 + 1) // 2
    for item in dialog["items"]:
        if item[1] != STATIC:
            continue
        lines = item[2].split("\n")
        room = item[5] * base_x // 4
        for line in lines:
            text = sum(widths.get(b, 0) for b in line.encode("cp1252"))
            if text > room:
                problems.append(f"{line!r} is {text} pixels wide in a label of {room}")
        if len(lines) * height > item[6] * height // 8:
            problems.append(f"{len(lines)} lines of {lines[0]!r} in a label {item[6]} units high")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scr")
    parser.add_argument("--font", help="a bitmap MS Sans Serif font file to measure the labels with")
    options = parser.parse_args()
    resources = read_resources(options.scr)

    problems = []
    if (RT_GROUP_ICON, 128) not in resources:
        problems.append("no icon group 128")
    if not any(kind == RT_ICON for kind, _ in resources):
        problems.append("no icon image")
    if (RT_GROUP_ICON, 100) in resources or (RT_ICON, 100) in resources:
        problems.append("an icon 100, which would become the saver window's class icon")
    if 1 in read_strings(resources):
        problems.append("a string 1, which would name the saver")

    data = resources.get((RT_DIALOG, 2003))
    if data is None:
        problems.append("no dialog 2003")
    else:
        dialog = read_dialog(data)
        check_dialog(dialog, problems)
        if options.font:
            check_labels_fit(dialog, options.font, problems)

    return report(options.scr, problems)


if __name__ == "__main__":
    sys.exit(main())
