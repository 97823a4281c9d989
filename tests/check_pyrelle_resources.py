#!/usr/bin/env python3
"""Reads the resources of the built pyrelle.scr and checks what Windows and the screen saver
host read from them: the display name, the standard strings 1000 to 1009, the two dialogs with
their captions, fonts and controls, the icon group "SSAVERICON" and the absence of icon 100."""
import argparse
import struct
import sys

RT_ICON, RT_DIALOG, RT_STRING, RT_GROUP_ICON = 3, 5, 6, 14
DS_SETFONT, WS_SYSMENU = 0x40, 0x00080000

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


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            size, rva, _, raw = struct.unpack_from("<IIII", data, table + i * 40 + 8)
            self.sections.append((rva, size, raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} in no section")

    def _name(self, value):
        if value & 0x80000000:
            at = self.offset(self.resource_rva) + (value & 0x7FFFFFFF)
            length = struct.unpack_from("<H", self.data, at)[0]
            return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        return value

    def _entries(self, directory_offset):
        base = self.offset(self.resource_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + directory_offset + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + directory_offset + 16 + 8 * i)
            yield self._name(name), target

    def resources(self):
        """{(type, name): bytes} of the first language of each."""
        base = self.offset(self.resource_rva)
        found = {}
        for rtype, type_dir in self._entries(0):
            for name, name_dir in self._entries(type_dir & 0x7FFFFFFF):
                _, leaf = next(self._entries(name_dir & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                found[(rtype, name)] = self.data[self.offset(rva):self.offset(rva) + size]
        return found


def read_strings(resources):
    strings = {}
    for (rtype, block), data in resources.items():
        if rtype != RT_STRING:
            continue
        at = 0
        for i in range(16):
            length = struct.unpack_from("<H", data, at)[0]
            if length:
                strings[(block - 1) * 16 + i] = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            at += 2 + 2 * length
    return strings


def sz_or_ord(data, at):
    first = struct.unpack_from("<H", data, at)[0]
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def read_dialog(data):
    version, signature = struct.unpack_from("<HH", data, 0)
    assert (version, signature) == (1, 0xFFFF), "not an extended dialog template"
    _, _, style, count, x, y, cx, cy = struct.unpack_from("<IIIHhhhh", data, 4)
    _, at = sz_or_ord(data, 26)  # menu
    _, at = sz_or_ord(data, at)  # class
    title, at = sz_or_ord(data, at)
    font = None
    if style & DS_SETFONT:
        points, weight, italic, charset = struct.unpack_from("<HHBB", data, at)
        face, at = sz_or_ord(data, at + 6)
        font = (points, face)
    items = []
    for _ in range(count):
        at = (at + 3) & ~3
        _, _, _, ix, iy, icx, icy, control_id = struct.unpack_from("<IIIhhhhI", data, at)
        cls, at = sz_or_ord(data, at + 24)
        text, at = sz_or_ord(data, at)
        extra = struct.unpack_from("<H", data, at)[0]
        at += 2 + extra
        if isinstance(cls, str):  # a class by name is the same as its ordinal
            cls = {"button": 0x80, "edit": 0x81, "static": 0x82}.get(cls.lower(), cls)
        items.append((control_id & 0xFFFF, cls, text, ix, iy, icx, icy))
    return {"style": style, "size": (cx, cy), "title": title, "font": font, "items": items}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scr")
    options = parser.parse_args()
    with open(options.scr, "rb") as f:
        resources = Image(f.read()).resources()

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

    for problem in problems:
        print(f"{options.scr}: {problem}")
    print(f"{options.scr}: {'resources as expected' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
