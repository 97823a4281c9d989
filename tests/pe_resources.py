"""Reads the resources of a built Windows program (.exe or .scr) for the resource checks:
the image's resource directory, its string table, its extended dialog templates and its
version resource."""
import struct

RT_ICON, RT_DIALOG, RT_STRING, RT_GROUP_ICON, RT_VERSION = 3, 5, 6, 14, 16
DS_SETFONT, WS_SYSMENU = 0x40, 0x00080000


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
    items, item_styles = [], []
    for _ in range(count):
        at = (at + 3) & ~3
        _, _, item_style, ix, iy, icx, icy, control_id = struct.unpack_from("<IIIhhhhI", data, at)
        item_styles.append(item_style)
        cls, at = sz_or_ord(data, at + 24)
        text, at = sz_or_ord(data, at)
        extra = struct.unpack_from("<H", data, at)[0]
        at += 2 + extra
        if isinstance(cls, str):  # a class by name is the same as its ordinal
            cls = {"button": 0x80, "edit": 0x81, "static": 0x82}.get(cls.lower(), cls)
        items.append((control_id & 0xFFFF, cls, text, ix, iy, icx, icy))
    return {"style": style, "size": (cx, cy), "title": title, "font": font, "items": items,
            "item_styles": item_styles}


def _version_node(data, at):
    """One node of a version resource: (key, value bytes, children, length)."""
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    key, value_at = sz_or_ord(data, at + 6)
    value_at = (value_at + 3) & ~3
    value_end = value_at + (2 * value_length if text else value_length)
    value = data[value_at:min(value_end, at + length)]
    children = []
    child = (value_end + 3) & ~3
    while child < at + length:
        node = _version_node(data, child)
        if node[3] == 0:
            break
        children.append(node)
        child = (child + node[3] + 3) & ~3
    return key, value, children, length


def read_version_info(data):
    """The version resource as Windows shows it in a file's properties: the fixed file and
    product versions (four numbers each), the string tables' languages and their texts."""
    key, fixed, children, _ = _version_node(data, 0)
    assert key == "VS_VERSION_INFO", f"version resource named {key!r}"
    signature, _, file_high, file_low, product_high, product_low = struct.unpack_from("<6I", fixed)
    assert signature == 0xFEEF04BD, "no fixed file information"

    def numbers(high, low):
        return (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)

    tables, strings, translations = [], {}, []
    for child_key, _, grandchildren, _ in children:
        if child_key == "StringFileInfo":
            for table, _, entries, _ in grandchildren:
                tables.append(table)
                for name, value, _, _ in entries:
                    strings[name] = value.decode("utf-16-le").rstrip("\0")
        elif child_key == "VarFileInfo":
            for _, value, _, _ in grandchildren:
                translations += [struct.unpack_from("<HH", value, i) for i in range(0, len(value) - 3, 4)]
    return {"file_version": numbers(file_high, file_low), "product_version": numbers(product_high, product_low),
            "tables": tables, "strings": strings, "translations": translations}


def read_resources(path):
    """{(type, name): bytes} of the program at `path`."""
    with open(path, "rb") as f:
        return Image(f.read()).resources()


def report(path, problems):
    """Prints each problem and a summary line; the exit code of a check."""
    for problem in problems:
        print(f"{path}: {problem}")
    print(f"{path}: {'resources as expected' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


def read_bitmap_font_widths(path, points, dpi=96):
    """The character widths in pixels of one size of a Windows bitmap font file (.fon):
    {character code: width} of the face at `points` for `dpi`, and its pixel height."""
    with open(path, "rb") as f:
        data = f.read()
    ne = struct.unpack_from("<I", data, 0x3C)[0]
    if data[ne:ne + 2] != b"NE":
        raise ValueError(f"{path} is not a font file")
    table = ne + struct.unpack_from("<H", data, ne + 0x24)[0]
    shift = struct.unpack_from("<H", data, table)[0]
    at = table + 2
    while True:
        kind, count = struct.unpack_from("<HH", data, at)
        at += 8
        if kind == 0:
            break
        for _ in range(count):
            offset, length = struct.unpack_from("<HH", data, at)
            at += 12
            if kind != 0x8008:  # RT_FONT
                continue
            font = data[offset << shift:(offset + length) << shift]
            version = struct.unpack_from("<H", font, 0)[0]
            size, vertical_dpi = struct.unpack_from("<HH", font, 0x44)
            if (size, vertical_dpi) != (points, dpi):
                continue
            pixel_height = struct.unpack_from("<H", font, 0x58)[0]
            first, last = font[0x5F], font[0x60]
            header, entry = (0x94, 6) if version == 0x300 else (0x76, 4)
            widths = {first + i: struct.unpack_from("<H", font, header + i * entry)[0] for i in range(last - first + 1)}
            return widths, pixel_height
    raise ValueError(f"{path} has no {points} point face for {dpi} dpi")
