#!/usr/bin/env python3
"""rain.scr on two monitors, the second left of the primary (at negative screen coordinates):
the saver covers the whole virtual screen, the frozen desktop of both monitors stays where it
was, and stars settle on a window on each monitor."""
import os

from harness import expect, run_e2e, start_full_screen_saver, wait_until
from rain_desktop import (along_top_edge, end_saver_and_windows, open_windows, reg_add, settled_desktop,
                          star_pixels)
from two_monitors import SECOND_LEFT as DESK, expect_desk

# Screen coordinates: one window on the primary monitor, one on the second, left of it.
WINDOWS = [(100, 150, 500, 400), (-900, 250, -400, 520)]


def test(session, paths):
    driver = session.driver()
    expect_desk(driver, DESK)
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "rain.scr"))
    desk = open_windows(session, driver, paths, windows=WINDOWS, cursor=(DESK.second[0] + 20, 580))

    desktop = settled_desktop(session, WINDOWS, DESK.to_pixels)
    session.screenshot("desktop-two-monitors")

    for name, value in [("Sterne", 1000), ("Tannentreffer", 10), ("Fenstertreffer", 100), ("Silber", 100),
                        ("Logo", 0), ("Tannen", 0), ("Kerzen", 0), ("Flocken", 0)]:
        reg_add(session, name, value)
    program, saver = start_full_screen_saver(session, driver, scr)
    rect = driver.rect(saver["hwnd"])["window"]
    expect(tuple(rect) == DESK.virtual, f"the saver covers {rect}, not the virtual screen")

    def piled_on_every_window():
        stars = star_pixels(session.pixels())
        return stars if all(len(along_top_edge(stars, DESK.to_pixels(r))) >= 60 for r in WINDOWS) else None

    wait_until(piled_on_every_window, 90, "stars resting on the windows of both monitors", interval=0.5)
    shot = session.pixels()
    session.screenshot("stars-on-two-monitors")

    # Away from the stars each monitor shows its own desktop where it was: a shifted copy would
    # differ nearly everywhere.
    width, _, before = desktop
    _, _, after = shot
    for left, top, right, bottom in (DESK.to_pixels(DESK.second), DESK.to_pixels(DESK.primary)):
        differing = total = 0
        for y in range(top, bottom, 2):
            for x in range(left, right, 2):
                i = (y * width + x) * 3
                total += 1
                differing += before[i:i + 3] != after[i:i + 3]
        expect(differing < total // 20, f"{differing} of {total} pixels differ on columns {left}..{right}")

    end_saver_and_windows(driver, program, saver, desk)


if __name__ == "__main__":
    run_e2e(test, monitors=DESK.monitors)
