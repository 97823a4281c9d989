#!/usr/bin/env python3
"""The README's run command on a machine without a display: scripts/run_under_wine.py, called as
scripts/run.sh calls it, starts the win64 build's kestrune.exe on a private Xvfb and leaves a
picture of its main window. The picture must show that window, not the empty desktop: the title
band across its top and the task table with its white rows."""
import argparse
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CAPTION = "Kestrune—定时关机2.0"


class Picture:
    """A PNG's pixels, read through ImageMagick as the harness reads the screen."""

    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True,
                              timeout=30).stdout
        magic, width, height, _, self.rgb = data.split(maxsplit=4)
        assert magic == b"P6", magic
        self.width, self.height = int(width), int(height)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def samples(self, box, step):
        left, top, right, bottom = box
        return [self.pixel(x, y) for y in range(top, bottom, step) for x in range(left, right, step)]


def colours(picture, box, step=3):
    """The distinct colours sampled in `box` (left, top, right, bottom)."""
    return set(picture.samples(box, step))


def share(picture, box, wanted, step=2):
    """The share of sampled pixels in `box` for which `wanted(rgb)` holds."""
    points = picture.samples(box, step)
    return sum(bool(wanted(rgb)) for rgb in points) / max(len(points), 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True, help="build folder of the win64 preset")
    parser.add_argument("--artifacts", required=True)
    options = parser.parse_args()
    shutil.rmtree(options.artifacts, ignore_errors=True)
    os.makedirs(options.artifacts)
    picture = os.path.join(options.artifacts, "kestrune.png")
    command = [sys.executable, os.path.join(ROOT, "scripts", "run_under_wine.py"), "--caption", CAPTION,
               "--screenshot", picture,
               "--driver", os.path.join(options.bin_dir, "tools", "windriver", "windriver.exe"),
               os.path.join(options.bin_dir, "dist", "kestrune.exe")]
    result = subprocess.run(command, timeout=240)
    failures = []
    if result.returncode != 0:
        failures.append(f"run_under_wine.py ended with {result.returncode}")
    elif not os.path.isfile(picture):
        failures.append(f"no picture at {picture}")
    else:
        image = Picture(picture)
        width, height = image.width, image.height
        if width < 400 or height < 200:
            failures.append(f"the picture is {width} x {height}, smaller than the main window")
        else:
            # The caption bar that Wine draws over the top rows, with its text.
            caption_bar = (0, 0, width, 24)
            if len(colours(image, caption_bar, step=1)) < 3:
                failures.append(f"no caption bar: the top rows hold {sorted(colours(image, caption_bar))[:5]}")
            # The program's title band below it: dark blue, with the title in white.
            band = (0, 26, width // 2, 56)
            dark_blue = share(image, band, lambda rgb: rgb[2] > rgb[0] + 60 and rgb[0] < 90)
            lettering = share(image, band, lambda rgb: min(rgb) >= 240, step=1)
            if dark_blue < 0.5 or not 0.02 <= lettering <= 0.5:
                failures.append(f"no title band: {dark_blue:.0%} dark blue, {lettering:.0%} white lettering")
            # The task table: a large white area in the window's upper middle.
            table = (width // 10, height // 6, width * 9 // 10, height // 2)
            white = share(image, table, lambda rgb: min(rgb) >= 250)
            if white < 0.3:
                failures.append(f"no task table: {white:.0%} of its area is white")
            whole = colours(image, (0, 0, width, height), step=4)
            if len(whole) < 16:
                failures.append(f"the picture holds only {len(whole)} colours")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
