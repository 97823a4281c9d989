#!/usr/bin/env python3
"""Starts a Windows program of the win64 build under Wine.

With a display (--display): on the user's X display, in a Wine prefix kept under
build/wine-prefix (fonts mapped as in the tests); waits until the program ends.
Without one (--screenshot FILE): on a private Xvfb in a fresh prefix; waits for the
window captioned --caption, saves a screenshot to FILE, and ends everything it started.
"""
import argparse
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from harness import WineSession, wait_until
from harness import wine_prefix


def run_on_display(exe, args):
    prefix = os.path.join(ROOT, "build", "wine-prefix")
    display_env = {"DISPLAY": os.environ["DISPLAY"]}
    if "XAUTHORITY" in os.environ:
        display_env["XAUTHORITY"] = os.environ["XAUTHORITY"]
    if not os.path.isdir(prefix):
        print(f"making the Wine prefix {prefix} (once)")
        os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
        wine_prefix.create_prefix(prefix, 1024, 768, display_env, os.path.join(ROOT, "build"),
                                  subprocess.DEVNULL)
    env = {**os.environ, **wine_prefix.base_environment(prefix)}
    print(f"running {exe} on {env['DISPLAY']}; close it to return")
    return subprocess.run([wine_prefix.WINE, exe, *args], env=env,
                          cwd=os.path.dirname(exe)).returncode


def run_headless(exe, args, caption, screenshot, driver_exe):
    # The session's logs go beside the screenshot, in a folder of their own.
    artifacts = os.path.join(os.path.dirname(os.path.abspath(screenshot)),
                             os.path.splitext(os.path.basename(exe))[0] + "-logs")
    with WineSession(artifacts, locale=None) as session:
        session.use_driver(driver_exe)
        program = session.start(exe, *args)
        driver = session.driver()
        window = driver.find(caption, timeout=60)
        # A window may exist hidden while it loads; photograph it once it shows and its
        # picture has settled (two reads alike, and more than one colour).
        wait_until(lambda: driver.describe(window["hwnd"])["visible"], 60, f"the window {caption!r} to show")
        rect = driver.rect(window["hwnd"])["window"]
        last = [None]

        def painted():
            pixels = session.pixels(rect)
            settled = pixels == last[0] and len(set(pixels[2][i:i + 3] for i in range(0, len(pixels[2]), 3 * 97))) > 1
            last[0] = pixels
            return settled

        wait_until(painted, 60, f"the window {caption!r} to be painted", interval=0.25)
        shot = session.screenshot("window", crop=rect)
        os.replace(shot, screenshot)
        print(f"{os.path.basename(exe)} is running on Xvfb; its window is in {screenshot}")
        program.end()
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("args", nargs="*")
    parser.add_argument("--display", action="store_true", help="use the user's $DISPLAY")
    parser.add_argument("--caption", help="caption of the window to photograph (headless)")
    parser.add_argument("--screenshot", help="PNG to write (headless)")
    parser.add_argument("--driver", default=os.path.join(ROOT, "build", "win64", "tools",
                                                         "windriver", "windriver.exe"))
    options = parser.parse_args()
    exe = os.path.abspath(options.exe)
    if options.display:
        return run_on_display(exe, options.args)
    return run_headless(exe, options.args, options.caption, options.screenshot, options.driver)


if __name__ == "__main__":
    sys.exit(main())
