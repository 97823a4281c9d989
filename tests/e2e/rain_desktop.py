"""What the rain.scr tests share: the settings key, the desktop with two fixture windows the
saver runs over, and how a run ends."""
import os

from harness import expect

KEY = r"HKCU\SOFTWARE\Valdane\Christmas"
# Whole-window rectangles of the two fixture windows: (left, top, right, bottom).
WINDOWS = [(120, 200, 520, 480), (600, 320, 940, 600)]


def reg_add(session, name, value):
    """Stores a setting as `reg add` does: its text and a terminating zero."""
    code = session.run("reg", "add", KEY, "/v", name, "/t", "REG_SZ", "/d", str(value), "/f", timeout=60)
    expect(code == 0, f"reg add {name} ended with {code}")


def open_windows(session, driver, paths):
    """Starts the fixture with the two windows, checks they stand where asked and parks the
    pointer in a corner; returns the fixture's program."""
    fixture = paths.require(os.path.join(paths.fixtures, "desktop_windows.exe"))
    desk = session.start(fixture, *(",".join(map(str, r)) for r in WINDOWS))
    for number, rect in enumerate(WINDOWS, start=1):
        window = driver.find(f"Desktop Window {number}", timeout=30)
        expect(driver.rect(window["hwnd"])["window"] == list(rect), f"window {number} at the wrong place")
    driver.place_cursor(1000, 740)
    return desk


def end_saver_and_windows(driver, program, saver, desk):
    """A key ends the saver with exit code 0; then the fixture is closed and must end with 0."""
    driver.key("a", saver["hwnd"])
    code = program.wait(timeout=15)
    expect(code == 0, f"exit code {code} after a key")
    driver.wait_gone("Screen Saver", timeout=10)

    driver.close_window(driver.find("Desktop Window 1")["hwnd"])
    expect(desk.wait(timeout=15) == 0, "the fixture's exit code")
