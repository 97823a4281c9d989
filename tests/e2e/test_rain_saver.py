#!/usr/bin/env python3
"""rain.scr run as Windows runs a screen saver, over a desktop with two windows on it: "/s"
freezes the desktop and lets stars fall onto it; with the settings put in the registry by
`reg add` (stars only, every star silver, every star resting on a window border) stars pile up along the
windows' top edges. A power notice of a changed battery or power source leaves it running; one of
a suspend ends it with exit code 0. The settings dialog ("/c") has its own test,
test_rain_dialog.py."""
import os

from harness import expect, run_e2e, start_full_screen_saver, wait_until
from harness.wine.win32 import PBT_APMPOWERSTATUSCHANGE, PBT_APMSUSPEND, WM_POWERBROADCAST
from rain_desktop import (WINDOWS, along_top_edge, close_windows, open_windows, reg_add, settled_desktop,
                          star_pixels)

WIDTH, HEIGHT = 1024, 768


def open_desktop(session, driver, paths):
    """Opens the fixture's windows and returns (its program, the desktop's pixels) once the
    desktop shows no star colour, so every star seen later is the saver's."""
    desk = open_windows(session, driver, paths)

    desktop = settled_desktop(session)
    session.screenshot("desktop")
    return desk, desktop


def test(session, paths):
    driver = session.driver()
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "rain.scr"))
    desk, desktop = open_desktop(session, driver, paths)

    # Stars alone: twigs, candles and snow have their own test. "Tannentreffer" must be in the
    # key, or the saver takes it for an old one and falls back to its own counts.
    settings = [("Sterne", 1000), ("Tannentreffer", 10), ("Fenstertreffer", 100), ("Silber", 100), ("Logo", 0),
                ("Tannen", 0), ("Kerzen", 0), ("Flocken", 0)]
    for name, value in settings:
        reg_add(session, name, value)

    program, saver = start_full_screen_saver(session, driver, scr)
    expect(driver.rect(saver["hwnd"])["window"] == [0, 0, WIDTH, HEIGHT], "the saver does not cover the desktop")

    def piled_on_every_window():
        stars = star_pixels(session.pixels())
        if all(len(along_top_edge(stars, rect)) >= 60 for rect in WINDOWS):
            return stars
        return None

    stars = wait_until(piled_on_every_window, 60, "stars resting on both windows' top edges", interval=0.5)
    shot = session.pixels()
    session.screenshot("stars-on-windows")

    # "Silber" 100: no gold star at all.
    expect(all(kind == "silver" for kind in stars.values()), "a gold star despite Silber 100")
    # The frozen desktop shows through: away from the stars the screen is the desktop as it was.
    width, height, before = desktop
    _, _, after = shot
    differing = sum(1 for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3])
    expect(differing < width * height // 20, f"{differing} pixels differ from the desktop")

    # A laptop's battery notice is no reason to stop; the machine going to sleep is.
    driver.post(saver["hwnd"], WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE)
    before = session.pixels()
    wait_until(lambda: session.pixels() != before, 20, "a new frame after the battery notice")
    expect(driver.running(saver["pid"]), "the battery notice ended the saver")
    driver.post(saver["hwnd"], WM_POWERBROADCAST, PBT_APMSUSPEND)
    code = program.wait(timeout=15)
    expect(code == 0, f"exit code {code} after the suspend notice")
    driver.wait_gone("Screen Saver", timeout=10)
    close_windows(driver, desk)



if __name__ == "__main__":
    run_e2e(test, width=WIDTH, height=HEIGHT)
