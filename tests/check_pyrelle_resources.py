#!/usr/bin/env python3
"""Reads the resources of the built pyrelle.scr and checks what Windows and the screen saver
host read from them: the display name, the standard strings 1000 to 1009, the two dialogs with
their captions, fonts and controls, the icon group "SSAVERICON" and the absence of icon 100."""
import argparse
import sys

from pe_resources import RT_DIALOG, RT_GROUP_ICON, WS_SYSMENU, read_dialog, read_resources, read_strings, report  # noqa: E501

STRINGS = {
    1000: "PWProtected",
    1001: "control.ini",
    1002: "ScreenSaver",
    1003: "Password",
    1004: "The values for New Password and Retype New Password do not match.\n\nTry again.",
    1005: "Change Password",
    1006: "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.",
    1007: "Pyrelle Screen Saver",
    1008: "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, "
          "and then try again.",
    1009: "control.hlp",
}

# id, class, text (None: not checked), x, y, cx, cy
DIALOG_2003 = [
    (1, 0x80, "OK", 118, 118, 39, 15),
    (1022, 0x80, "web", 66, 82, 26, 13),
    (1021, 0x80, "mail", 66, 99, 26, 13),
    (1024, 0x80, "説明", 66, 118, 26, 13),
    (1023, 0x81, None, 20, 42, 243, 12),
    (0xFFFF, 0x82, "SSAVERICON", 21, 21, 20, 20),
    (0xFFFF, 0x82, None, 41, 13, 192, 11),
    (0xFFFF, 0x82, None, 41, 27, 192, 11),
    (0xFFFF, 0x82, None, 6, 68, 257, 10),
    (0xFFFF, 0x82, None, 92, 83, 171, 11),
    (0xFFFF, 0x82, None, 92, 98, 171, 14),
]
DIALOG_2004 = [
    (1, 0x80, "OK", 114, 159, 39, 13),
    (1023, 0x81, None, 12, 24, 250, 135),
    (0xFFFF, 0x82, "SSAVERICON", 12, 4, 20, 20),
    (0xFFFF, 0x82, None, 41, 6, 180, 11),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scr")
    options = parser.parse_args()
    resources = read_resources(options.scr)

    problems = []
    strings = read_strings(resources)
    if "Pyrelle" not in strings.get(1, ""):
        problems.append(f"string 1 is {strings.get(1)!r}")
    for string_id, text in STRINGS.items():
        if strings.get(string_id) != text:
            problems.append(f"string {string_id} is {strings.get(string_id)!r}")

    if (RT_GROUP_ICON, "SSAVERICON") not in resources:
        problems.append("no icon group SSAVERICON")
    if (RT_GROUP_ICON, 100) in resources:
        problems.append("an icon 100, which would become the saver window's class icon")

    for dialog_id, caption, size, system_menu, expected in (
            (2003, "Screen Saver", (272, 147), False, DIALOG_2003),
            (2004, "説明", (268, 179), True, DIALOG_2004)):
        data = resources.get((RT_DIALOG, dialog_id))
        if data is None:
            problems.append(f"no dialog {dialog_id}")
            continue
        dialog = read_dialog(data)
        if dialog["title"] != caption or dialog["size"] != size:
            problems.append(f"dialog {dialog_id}: {dialog['title']!r} {dialog['size']}")
        if dialog["font"] != (10, "ＭＳ Ｐゴシック"):
            problems.append(f"dialog {dialog_id} font {dialog['font']}")
        if bool(dialog["style"] & WS_SYSMENU) != system_menu:
            problems.append(f"dialog {dialog_id} system menu {not system_menu}")
        for want, got in zip(expected, dialog["items"]):
            if want[2] is None:
                got = got[:2] + (None,) + got[3:]
            if want != got:
                problems.append(f"dialog {dialog_id}: control {got}, expected {want}")
        if len(expected) != len(dialog["items"]):
            problems.append(f"dialog {dialog_id} has {len(dialog['items'])} controls")

    return report(options.scr, problems)


if __name__ == "__main__":
    sys.exit(main())
