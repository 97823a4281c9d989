#!/usr/bin/env python3
"""pyrelle.scr and corvane.scr ("--saver NAME") on two monitors, the second right or left of the
primary ("--desk right|left"): the saver draws on the primary monitor as on one screen and covers
the other monitor in black for as long as it runs; the mouse on the other monitor ends it by the
saver's own rule (a nudge does not, a longer move does)."""
import argparse
import os
import sys

from harness import E2EError, dark_share, expect, run_e2e, wait_until
from rain_desktop import close_windows, open_windows
from two_monitors import DESKS, expect_desk

# Relative to the second monitor: a white window on it, so that its blanking shows; where the
# pointer waits, and the moves the savers' rules tell apart: pyrelle ends beyond 4 pixels
# (|dx| + |dy|), corvane beyond 3 pixels in a straight line.
WINDOW_ON_SECOND = (100, 100, 700, 560)
# Under Xephyr's Xinerama the pointer stays within the primary screen's rows (it stopped at
# y = 599 when sent to 650), so it waits high enough.
CURSOR = (500, 580)
NUDGE = (502, 580)
MOVE = (520, 580)
BLANKING_CLASS = "SaverMonitorBlanking"
SAVERS = {
    # the full-screen window's class and caption
    "pyrelle": ("WindowsScreenSaverClass", "Screen Saver"),
    "corvane": ("CorvaneFlockView", None),
}


def saver_window(driver, cls, caption):
    for window in driver.windows():
        if window["class"] == cls and window["visible"] and (caption is None or window["text"] == caption):
            return window
    return None


def blanking_windows(driver):
    """The visible blanking windows as (rectangle, topmost)."""
    return [(tuple(w["rect"]), w["topmost"]) for w in driver.windows() if w["class"] == BLANKING_CLASS and w["visible"]]


def make_test(name, layout):
    cls, caption = SAVERS[name]
    PRIMARY, SECOND = layout.to_pixels(layout.primary), layout.to_pixels(layout.second)

    def test(session, paths):
        driver = session.driver()
        expect_desk(driver, layout)
        scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", f"{name}.scr"))
        left, top, right, bottom = WINDOW_ON_SECOND
        window_on_second = (*layout.point(left, top), *layout.point(right, bottom))
        desk = open_windows(session, driver, paths, windows=[window_on_second], cursor=layout.point(*CURSOR))
        wait_until(lambda: dark_share(session.pixels(SECOND)) < 0.8, 20, "the window on the second monitor drawn")
        session.screenshot("desktop-before")

        program = session.start(scr, "/s")
        window = wait_until(lambda: saver_window(driver, cls, caption), 30, f"{name}'s full-screen window")
        rect = driver.rect(window["hwnd"])["window"]
        expect(tuple(rect) == layout.primary, f"full-screen window at {rect}, not on the primary monitor")
        # Exactly one, over the second monitor, topmost; the failure names what was last seen.
        seen = []

        def covered_once():
            seen[:] = blanking_windows(driver)
            return seen == [(layout.second, True)]

        try:
            wait_until(covered_once, 20, "one topmost blanking window over the second monitor")
        except E2EError as error:
            raise E2EError(f"{error}; blanking windows {seen}") from None
        wait_until(lambda: dark_share(session.pixels(SECOND)) > 0.999, 20, "the second monitor blanked")
        # The saver draws on the primary monitor as before.
        wait_until(lambda: dark_share(session.pixels(PRIMARY)) < 0.999, 60, f"{name} drawing on the primary")
        expect(driver.running(window["pid"]), "the saver ended without input")
        session.screenshot("saver-on-two-monitors")

        driver.place_cursor(*layout.point(*NUDGE))
        before = session.pixels(PRIMARY)
        wait_until(lambda: session.pixels(PRIMARY) != before, 20, "a new frame after the nudge")
        expect(driver.running(window["pid"]), "a nudge on the second monitor ended the saver")

        driver.place_cursor(*layout.point(*MOVE))
        expect(program.wait(timeout=15) == 0, "exit code after the mouse moved on the second monitor")
        wait_until(lambda: dark_share(session.pixels(SECOND)) < 0.8, 10, "the second monitor shown again")
        session.screenshot("after-saver")

        close_windows(driver, desk)

    return test


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--saver", choices=SAVERS, required=True)
    parser.add_argument("--desk", choices=DESKS, required=True)
    options, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]
    run_e2e(make_test(options.saver, DESKS[options.desk]), monitors=DESKS[options.desk].monitors)
