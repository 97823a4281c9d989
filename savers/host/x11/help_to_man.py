#!/usr/bin/env python3
"""Turns a hack's man-style --help text into a manual page (section 6).

usage: help_to_man.py NAME HELP.txt OUT.6

The help text has section headings at the left margin, paragraphs indented 7 spaces, and
option descriptions indented 14 spaces under an option line indented 7 that starts with '-'.
"""
import sys


def escape(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def convert(name, help_text):
    out = [f'.TH {name.upper()} 6 "" "" "Screen savers"']
    paragraph = []

    def flush():
        if paragraph:
            out.append(escape(" ".join(paragraph)))
            paragraph.clear()

    for line in help_text.splitlines():
        stripped = line.strip()
        if not stripped:
            flush()
            out.append(".PP")
        elif not line.startswith(" "):
            flush()
            out.append(f".SH {escape(stripped)}")
        elif line.startswith("       ") and not line.startswith("        ") and stripped.startswith("-"):
            flush()
            out.append(".TP")
            out.append(f".B {escape(stripped)}")
        else:
            paragraph.append(stripped)
    flush()
    # A paragraph mark right after a heading adds nothing.
    cleaned = [l for i, l in enumerate(out)
               if not (l == ".PP" and (out[i - 1].startswith(".SH") or i + 1 == len(out) or out[i + 1].startswith(".SH")))]
    return "\n".join(cleaned) + "\n"


def main():
    name, source, target = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    if "NAME" not in text:
        sys.exit(f"help_to_man: {source} holds no NAME section")
    with open(target, "w", encoding="utf-8") as f:
        f.write(convert(name, text))


if __name__ == "__main__":
    main()
