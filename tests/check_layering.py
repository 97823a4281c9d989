#!/usr/bin/env python3
"""Checks the layering rule over the source tree (docs/architecture.md).

1. A core file includes no platform header. Platform code lives in a platform folder
   (win32/, x11/, gl/), in a platform-suffixed sibling (gbk_text_win.cpp beside
   gbk_text_iconv.cpp), or under a platform's own "#if defined(__linux__)".
2. No file in one program's folder includes from another program's folder. The savers'
   shared layers (savers/common, savers/host) belong to the savers; win32common is the one
   library every program may include.

Prints each breach as "file:line: reason" and exits 1 if there is any.
"""
import argparse
import pathlib
import re
import sys

# Program folders: each a world of its own. A saver may also include the savers' shared layers.
PROGRAMS = {
    "scheduler": (),
    "savers/corvane": ("savers/common", "savers/host"),
    "savers/pyrelle": ("savers/common", "savers/host"),
    "savers/rain": ("savers/common", "savers/host"),
    "savers/common": ("savers/host",),
    "savers/host": ("savers/common",),
}
SHARED_BY_ALL = ("win32common",)

PLATFORM_FOLDERS = {"win32", "x11", "gl"}
PLATFORM_SUFFIXES = ("_win", "_win32", "_x11", "_posix", "_iconv", "_gl")
# A platform header inside "#if defined(__linux__)" and the like keeps a core file portable.
PLATFORM_GUARD = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__linux__|__unix__|__APPLE__)\b")
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef)\b")
END_CONDITION = re.compile(r"^\s*#\s*endif\b")

# Headers that tie a file to one platform: Win32, X11, OpenGL/EGL, POSIX system calls.
PLATFORM_HEADER = re.compile(
    r"^(windows|windowsx|winuser|wingdi|winbase|winreg|commctrl|commdlg|shellapi|shlobj|shlwapi"
    r"|objbase|ole2|olectl|ocidl|oleacc|sddl|mmsystem|powrprof|mapi|dwmapi|uxtheme|tchar)\.h$"
    r"|^(X11|GL|EGL|sys)/"
    r"|^(unistd|fcntl|poll|signal|iconv|dlfcn|pthread)\.h$",
    re.IGNORECASE)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"}


def program_of(relative: str):
    best = None
    for program in PROGRAMS:
        if relative == program or relative.startswith(program + "/"):
            if best is None or len(program) > len(best):
                best = program
    return best


def is_core_file(relative: pathlib.PurePosixPath) -> bool:
    if program_of(str(relative)) is None:
        return False  # tools and tests may use what they drive
    parts = relative.parts[:-1]
    if any(part in PLATFORM_FOLDERS for part in parts):
        return False
    if any(part in {"tests", "fuzz", "res"} for part in parts):
        return False
    return not relative.stem.endswith(PLATFORM_SUFFIXES)


def resolve(root: pathlib.Path, folders, including: pathlib.Path, name: str):
    """Where in the tree a quoted include can land (paths relative to the root): beside the
    including file, or else under any folder that a target's include path may name. Empty for
    a generated or outside header."""
    beside = including.parent / name
    if beside.is_file():
        return [beside.resolve().relative_to(root).as_posix()]
    return [f"{folder}/{name}" if folder else name for folder in folders if (root / folder / name).is_file()]


def source_files(root: pathlib.Path):
    for path in sorted(root.rglob("*")):
        if path.suffix in SOURCE_SUFFIXES and path.is_file() and path.relative_to(root).parts[0] not in {"build", ".git"}:
            yield path


def breaches(root: pathlib.Path):
    root = root.resolve()
    sources = list(source_files(root))
    folders = sorted({""} | {path.parent.relative_to(root).as_posix() for path in sources})
    for path in sources:
        relative = path.relative_to(root)
        program = program_of(relative.as_posix())
        core = is_core_file(pathlib.PurePosixPath(relative.as_posix()))
        guards = []
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            if CONDITION.match(line):
                guards.append(bool(PLATFORM_GUARD.match(line)))
            elif END_CONDITION.match(line) and guards:
                guards.pop()
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            where = f"{relative.as_posix()}:{number}"
            if core and bracket == "<" and PLATFORM_HEADER.search(name) and not any(guards):
                yield f"{where}: platform header <{name}> in a core file (move it to a platform folder or a suffixed sibling)"
            if program is None:
                continue
            if bracket != '"':
                continue
            targets = resolve(root, folders, path, name)
            allowed = (program,) + PROGRAMS[program]
            if not targets or any(program_of(target) in allowed or program_of(target) is None
                                  or target.split("/")[0] in SHARED_BY_ALL for target in targets):
                continue
            reached = sorted({program_of(target) for target in targets})
            yield f'{where}: "{name}" reaches from {program}/ into {", ".join(f"{r}/" for r in reached)}'


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[1])
    args = parser.parse_args()
    found = list(breaches(args.root))
    for line in found:
        print(line)
    print(f"layering: {len(found)} breach(es)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
