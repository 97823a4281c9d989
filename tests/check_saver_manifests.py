#!/usr/bin/env python3
"""Reads the manifest (RT_MANIFEST 1) of each built screen saver and checks that it declares
per-monitor-v2 DPI awareness, with the older per-monitor "dpiAware" value for systems that do not
read "dpiAwareness": without it Windows stretches the saver's output on a scaled display."""
import sys
import xml.etree.ElementTree as ElementTree

from pe_resources import read_resources, report

RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID = 24, 1
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
EXPECTED = {SETTINGS_2005 + "dpiAware": "true/pm", SETTINGS_2016 + "dpiAwareness": "PerMonitorV2, PerMonitor"}


def problems_of(path):
    manifest = read_resources(path).get((RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID))
    if manifest is None:
        return ["no manifest 1"]
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        return [f"manifest is no XML: {error}"]
    problems = []
    for tag, value in EXPECTED.items():
        found = [element.text.strip() if element.text else "" for element in root.iter(tag)]
        if found != [value]:
            problems.append(f"{tag.split('}')[1]}: {found}, expected [{value!r}]")
    return problems


def main():
    if len(sys.argv) < 2:
        print("usage: check_saver_manifests.py SAVER.scr ...")
        return 2
    return max(report(path, problems_of(path)) for path in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
