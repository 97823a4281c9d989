#!/usr/bin/env python3
"""Checks every program of a Windows build: right machine, right subsystem, and
statically linked, so that it runs with nothing but the system's own DLLs."""
import argparse
import os
import re
import subprocess
import sys

MACHINES = {
    "win32": ("i686-w64-mingw32-objdump", "pei-i386"),
    "win64": ("x86_64-w64-mingw32-objdump", "pei-x86-64"),
}

# DLLs every Windows installation has. A MinGW runtime DLL (libstdc++-6.dll,
# libgcc_s_dw2-1.dll, libwinpthread-1.dll) here would mean a program that does
# not start on a user's machine.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "glu32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "opengl32.dll", "powrprof.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "uxtheme.dll", "version.dll", "windowscodecs.dll", "winmm.dll",
    "msimg32.dll", "imm32.dll", "ws2_32.dll", "iphlpapi.dll",
}
CONSOLE_PROGRAMS = {"windriver.exe", "gdi_canvas_scenes.exe", "save_kill_probe.exe", "rain_frames.exe"}
GUI_SUBSYSTEM, CONSOLE_SUBSYSTEM = 2, 3


def programs(build_dir):
    for root, dirs, files in os.walk(build_dir):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for name in files:
            if name.lower().endswith((".exe", ".scr")):
                yield os.path.join(root, name)


def check(path, objdump, file_format):
    problems = []
    dump = subprocess.run([objdump, "-p", path], capture_output=True, text=True, check=True).stdout
    if f"file format {file_format}" not in dump:
        problems.append(f"not {file_format}")
    subsystem = int(re.search(r"^Subsystem\s+([0-9a-fA-F]+)", dump, re.M).group(1), 16)
    wanted = CONSOLE_SUBSYSTEM if os.path.basename(path) in CONSOLE_PROGRAMS else GUI_SUBSYSTEM
    if subsystem != wanted:
        problems.append(f"subsystem {subsystem}, expected {wanted}")
    for dll in re.findall(r"DLL Name: (\S+)", dump):
        if dll.lower() not in SYSTEM_DLLS and not dll.lower().startswith("api-ms-win-"):
            problems.append(f"imports {dll}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--machine", choices=MACHINES, required=True)
    options = parser.parse_args()
    objdump, file_format = MACHINES[options.machine]

    found = sorted(programs(options.build_dir))
    if not found:
        print(f"no programs under {options.build_dir}: build the {options.machine} preset first")
        return 1
    failed = False
    for path in found:
        problems = check(path, objdump, file_format)
        rel = os.path.relpath(path, options.build_dir)
        print(f"{rel}: {'; '.join(problems) if problems else 'ok'}")
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
