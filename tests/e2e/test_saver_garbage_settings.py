#!/usr/bin/env python3
"""The savers over settings nobody could have saved: corvane with a Speed value of the wrong
type or out of any range, rain with every value garbage. Each runs full screen, draws, ends
on a key with exit code 0, and leaves every value as it was: running a saver writes nothing."""
import os
import subprocess

from harness import expect, run_e2e, start_full_screen_saver, wait_until
from harness import wine_prefix
from rain_desktop import KEY as RAIN_KEY

CORVANE_KEY = r"HKCU\Software\Corvane\corvane\Config"
CORVANE_VIEW_CLASS = "CorvaneFlockView"
RAIN_NAMES = ("Sterne", "Tannen", "Kerzen", "Tannentreffer", "Fenstertreffer", "Silber", "Flocken", "Wind", "Logo")

# (type, data as reg add takes it)
SPEEDS = [
    ("REG_SZ", "fast"),
    ("REG_DWORD", "4294967295"),
    ("REG_DWORD", "2147483648"),
    ("REG_BINARY", "ffffffffff"),
    ("REG_QWORD", "18446744073709551615"),
]
# One garbage text for all nine rain values per case, and whether the scene then draws
# anything: "0x7FFFFFFF" reads as its leading 0, a scene without stars, twigs, candles or snow.
RAIN_CASES = [("-2147483649", True), ("99999999999999999999", True), ("abc", True), ("", True), ("１２", True),
              ("0x7FFFFFFF", False), ("7" * 300, True), (" -5 ", True)]


def reg(session, *args):
    result = subprocess.run([wine_prefix.WINE, "reg", *args], env=session.environment(), capture_output=True,
                            timeout=60)
    return result.returncode


def frames_change(session):
    first = session.pixels()
    wait_until(lambda: session.pixels() != first, 30, "the saver to draw")


def run_once(session, driver, scr, what, draws=True):
    program, window = start_full_screen_saver_any(session, driver, scr)
    if draws:
        frames_change(session)
    else:
        wait_until(lambda: driver.describe(window["hwnd"])["visible"], 30, "the saver's window")
    session.screenshot(what)
    expect(program.running(), f"{what}: the saver ended by itself")
    driver.key("a", window["hwnd"])
    expect(program.wait(timeout=20) == 0, f"{what}: exit code after a key")


def start_full_screen_saver_any(session, driver, scr):
    """scr /s, once its full-screen window shows (corvane's has a class of its own)."""
    if os.path.basename(scr).startswith("rain"):
        return start_full_screen_saver(session, driver, scr)
    program = session.start(scr, "/s")
    window = wait_until(lambda: next((w for w in driver.windows()
                                      if w["class"] == CORVANE_VIEW_CLASS and w["visible"]), None),
                        30, "corvane's full-screen window")
    return program, window


def test(session, paths):
    driver = session.driver()
    driver.place_cursor(500, 400)
    savers = os.path.join(paths.dist, "res", "屏幕保护")

    corvane = paths.require(os.path.join(savers, "corvane.scr"))
    for kind, data in SPEEDS:
        expect(reg(session, "add", CORVANE_KEY, "/v", "Speed", "/t", kind, "/d", data, "/f") == 0,
               f"reg add Speed {kind} {data}")
        before = driver.reg_value(CORVANE_KEY, "Speed")
        run_once(session, driver, corvane, f"corvane-speed-{kind}-{data[:8]}")
        expect(driver.reg_value(CORVANE_KEY, "Speed") == before, f"Speed {kind} {data} was rewritten")

    rain = paths.require(os.path.join(savers, "rain.scr"))
    for number, (text, draws) in enumerate(RAIN_CASES):
        for name in RAIN_NAMES:
            expect(reg(session, "add", RAIN_KEY, "/v", name, "/t", "REG_SZ", "/d", text, "/f") == 0,
                   f"reg add {name} {text!r}")
        before = [driver.reg_value(RAIN_KEY, name) for name in RAIN_NAMES]
        run_once(session, driver, rain, f"rain-garbage-{number}", draws)
        expect([driver.reg_value(RAIN_KEY, name) for name in RAIN_NAMES] == before,
               f"rain rewrote its settings over {text!r}")


if __name__ == "__main__":
    run_e2e(test)
