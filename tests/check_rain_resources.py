#!/usr/bin/env python3
"""Reads the resources of the built rain.scr and checks what Windows and the screen saver host
read from them: the icon group 128, and neither a string 1 (the display name, so Windows names
the saver after its file) nor an icon 100 (the saver window's class icon)."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pe_resources import RT_GROUP_ICON, RT_ICON, read_resources, read_strings, report  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scr")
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

    return report(options.scr, problems)


if __name__ == "__main__":
    sys.exit(main())
