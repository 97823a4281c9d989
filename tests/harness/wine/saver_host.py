"""The windows of the savers built on our screen saver host layer (pyrelle, rain)."""
from ..common.checks import expect, wait_until

SAVER_CLASS = "WindowsScreenSaverClass"
SAVER_CAPTION = "Screen Saver"


def start_full_screen_saver(session, driver, scr):
    """Starts `scr /s` and returns (program, window) once the host's full-screen window is
    shown, of the host's class."""
    program = session.start(scr, "/s")
    window = driver.find(SAVER_CAPTION, timeout=30)
    # The window is made hidden and shown once the other monitors are covered.
    described = wait_until(lambda: (d := driver.describe(window["hwnd"]))["visible"] and d, 30,
                           "the full-screen window to show")
    expect(described["class"] == SAVER_CLASS, f"class {described['class']!r}")
    return program, window
