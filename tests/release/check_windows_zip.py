#!/usr/bin/env python3
"""The Windows zip as a user gets it: one folder holding exactly the distribution folder (the
same names and bytes), every non-ASCII name flagged as UTF-8 (so Windows' own extractor shows
"屏幕保护" and not code-page noise), the read-me, and the version resource of each program read
from the zip's own bytes.

usage: check_windows_zip.py ZIP --dist build/win32/dist --version 2.0.0"""
import argparse
import os
import sys
import zipfile

from pe_resources import RT_VERSION, Image, read_version_info

UTF8_NAME_FLAG = 0x800
SAVERS = "res/屏幕保护/"
# program, FileDescription, ProductName
PROGRAMS = (("kestrune.exe", "Kestrune 定时关机", "Kestrune 定时关机"),
            (SAVERS + "corvane.scr", "Corvane Screen Saver", "Corvane"),
            (SAVERS + "pyrelle.scr", "花火スクリーンセーバー Pyrelle 2", "Pyrelle 2"),
            (SAVERS + "rain.scr", "Weihnachts-Bildschirmschoner", "Rain"))


def dist_entries(dist):
    """{relative name: bytes or None for a folder} of the distribution folder, zip-style."""
    entries = {}
    for folder, folders, files in os.walk(dist):
        relative = os.path.relpath(folder, dist).replace(os.sep, "/")
        prefix = "" if relative == "." else relative + "/"
        for name in folders:
            entries[prefix + name + "/"] = None
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                entries[prefix + name] = f.read()
    return entries


def check_names(archive, top, dist, problems):
    infos = archive.infolist()
    outside = [i.filename for i in infos if not i.filename.startswith(top)]
    if outside:
        problems.append(f"entries outside the folder {top}: {outside}")
    for info in infos:
        if not info.filename.isascii() and not info.flag_bits & UTF8_NAME_FLAG:
            problems.append(f"{info.filename}: no UTF-8 flag")
    zipped = {i.filename[len(top):]: (None if i.is_dir() else archive.read(i)) for i in infos}
    zipped.pop("", None)
    # A zip may leave out the entry of a folder that holds files; the folder comes with them.
    for name in list(zipped):
        parts = name.rstrip("/").split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            zipped.setdefault("/".join(parts[:depth]) + "/", None)
    expected = dist_entries(dist)
    for name in sorted(expected.keys() - zipped.keys()):
        problems.append(f"{name}: in the distribution folder, not in the zip")
    for name in sorted(zipped.keys() - expected.keys()):
        problems.append(f"{name}: in the zip, not in the distribution folder")
    for name in sorted(expected.keys() & zipped.keys()):
        if expected[name] != zipped[name]:
            problems.append(f"{name}: differs from the distribution folder's")
    required = ["kestrune.exe", "date/", "res/button/", "README.txt"] + [p for p, _, _ in PROGRAMS]
    problems += [f"no {name}" for name in required if name not in zipped]
    if not any(n.startswith("res/button/") and n.endswith(".jpg") for n in zipped):
        problems.append("no button pictures")
    return zipped


def check_read_me(data, version, problems):
    if not data.startswith(b"\xef\xbb\xbf"):
        problems.append("README.txt has no UTF-8 byte order mark")
    if data.replace(b"\r\n", b"").count(b"\n"):
        problems.append("README.txt has lines not ended by CR LF")
    text = data.decode("utf-8-sig")
    for needed in (version, "date\\", "res\\屏幕保护", "安装", "Install", "writable", "可写"):
        if needed not in text:
            problems.append(f"README.txt does not mention {needed!r}")


def check_versions(zipped, version, problems):
    numbers = tuple(int(n) for n in version.split(".")) + (0,) * (4 - len(version.split(".")))
    for path, description, product in PROGRAMS:
        resources = Image(zipped[path]).resources()
        data = resources.get((RT_VERSION, 1))
        if data is None:
            problems.append(f"{path}: no version resource")
            continue
        info = read_version_info(data)
        strings = info["strings"]
        expected = {"FileVersion": version, "ProductVersion": version, "FileDescription": description,
                    "ProductName": product, "OriginalFilename": os.path.basename(path)}
        for key, value in expected.items():
            if strings.get(key) != value:
                problems.append(f"{path}: {key} {strings.get(key)!r}, expected {value!r}")
        if not strings.get("LegalCopyright"):
            problems.append(f"{path}: no LegalCopyright")
        for kind in ("file_version", "product_version"):
            if info[kind] != numbers:
                problems.append(f"{path}: {kind} {info[kind]}, expected {numbers}")
        # Windows reads the string table the translation names.
        named = [f"{language:04x}{code_page:04x}" for language, code_page in info["translations"]]
        if [t.lower() for t in info["tables"]] != named:
            problems.append(f"{path}: string tables {info['tables']}, translations {named}")
        print(f"{path}: {info['file_version']} {strings}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zip")
    parser.add_argument("--dist", required=True, help="the win32 build's distribution folder")
    parser.add_argument("--version", required=True)
    options = parser.parse_args()
    if not os.path.exists(options.zip):
        print(f"{options.zip} is missing: run scripts/release.sh first")
        return 1
    top = os.path.basename(options.zip)[:-len(".zip")] + "/"
    problems = []
    with zipfile.ZipFile(options.zip) as archive:
        if archive.testzip() is not None:
            problems.append(f"damaged entry {archive.testzip()}")
        zipped = check_names(archive, top, options.dist, problems)
    if "README.txt" in zipped:
        check_read_me(zipped["README.txt"], options.version, problems)
    check_versions({k: v for k, v in zipped.items() if v is not None}, options.version, problems)
    for problem in problems:
        print(problem)
    print(f"{options.zip}: {len(zipped)} entries, {'as expected' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
