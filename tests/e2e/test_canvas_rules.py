#!/usr/bin/env python3
"""The memory canvas against real GDI: gdi_canvas_scenes.exe draws every canvas scene (lines
of all slopes, wide-pen dots and lines, rectangles) through the GDI canvas under Wine, and the
native canvas_scenes_compare holds each picture against the memory canvas's, pixel for pixel."""
import argparse
import os
import subprocess
import sys

from harness import E2EError, run_e2e


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--compare", required=True, help="the native canvas_scenes_compare program")
    options, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]

    def test(session, paths):
        pictures = os.path.join(session.workdir, "gdi-scenes.bin")
        program = paths.require(os.path.join(paths.fixtures, "gdi_canvas_scenes.exe"))
        code = session.run(program, pictures, timeout=60)
        if code != 0:
            raise E2EError(f"gdi_canvas_scenes.exe ended with {code}")
        result = subprocess.run([options.compare, pictures], capture_output=True, text=True, timeout=60)
        with open(session.log_path("differences.txt"), "w") as f:
            f.write(result.stdout + result.stderr)
        if result.returncode != 0:
            raise E2EError("the memory canvas differs from GDI: " + result.stdout.strip().splitlines()[-1]
                           + f" (see {session.log_path('differences.txt')})")

    run_e2e(test)


if __name__ == "__main__":
    main()
