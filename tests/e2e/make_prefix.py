#!/usr/bin/env python3
"""Makes the Wine prefix the e2e tests copy, so each test starts from a fresh one quickly."""
import argparse
import os
import shutil
import tempfile
import time

from harness import wine_prefix
from harness.common.processes import kill_pids, pids_with_environment
from harness.wine.session import remove_abandoned_sessions
from harness.common.xserver import XServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--width", type=int, default=1024)
    parser.add_argument("--height", type=int, default=768)
    parser.add_argument("--build", choices=wine_prefix.BUILDS, default="win64",
                        help="win32: the prefix also gets the 32-bit DLLs (syswow64)")
    options = parser.parse_args()
    wine_prefix.use_build(options.build)

    started = time.monotonic()
    remove_abandoned_sessions()
    out = os.path.abspath(options.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="kestrune-prefix-")
    xserver = XServer(workdir, options.width, options.height, os.path.join(workdir, "xvfb.log"))
    try:
        xserver.start()
        with open(os.path.join(workdir, "wine.log"), "ab") as log:
            wine_prefix.create_prefix(out, options.width, options.height, xserver.environment(),
                                      workdir, log)
    finally:
        kill_pids(pids_with_environment("WINEPREFIX", out))
        xserver.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    print(f"Wine prefix ready in {time.monotonic() - started:.1f} s: {out}")


if __name__ == "__main__":
    main()
