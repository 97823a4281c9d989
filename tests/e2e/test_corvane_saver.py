#!/usr/bin/env python3
"""corvane.scr run as Windows runs a screen saver, drawing its flock with OpenGL (Mesa's
software renderer behind Wine's opengl32): full screen with "/s" (ribbons on black; a key, a
button, a mouse move of more than 3 pixels in a straight line from the first position or another
window's activation ends it; 2 then 2 pixels do not), the debug window with "/d" (a third of the
screen, not closed by input), the preview with "/p" inside another program's window and on the
desktop, and the command lines that open no window ("/a", a preview without a window)."""
import os

from harness import close_preview_host, dark_share, expect, open_preview_host, run_e2e, wait_until
from harness.wine.win32 import SC_CLOSE, SC_SCREENSAVE, WM_SYSCOMMAND

VIEW_CLASS = "CorvaneFlockView"
DEBUG_CAPTION = "Corvane Saver - Debug mode"
WIDTH, HEIGHT = 1024, 768


def lit_pixels(pixels, step=2):
    """Pixels of the flock: any channel above 40 (the background is black)."""
    width, height, rgb = pixels
    lit = 0
    for y in range(0, height, step):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        for i in range(0, len(row), 3 * step):
            if row[i] > 40 or row[i + 1] > 40 or row[i + 2] > 40:
                lit += 1
    return lit



def view_windows(driver):
    return [w for w in driver.windows() if w["class"] == VIEW_CLASS and w["visible"]]


def wait_for_flock(session, crop=None, minimum=150):
    """Waits for the flock to be drawn, and for it to move on: two different pictures with
    enough lit pixels, on a mostly black background."""
    # Until its first frame the new window may still show what was behind it (the blue
    # desktop counts as lit), which a slow, emulated program leaves on screen for a while:
    # only a picture on black is the flock's.
    def drawn():
        pixels = session.pixels(crop)
        return pixels if lit_pixels(pixels) >= minimum and dark_share(pixels) > 0.5 else None

    first = wait_until(drawn, 60, "the flock to be drawn")
    wait_until(lambda: session.pixels(crop) != first, 20, "the flock to move")
    expect(dark_share(first) > 0.5, f"background is {dark_share(first):.0%} black")


def next_frame(session):
    """Waits for a frame drawn after now: input messages go before timer messages, so a frame
    that follows a move means the window has seen the move."""
    before = session.pixels()
    wait_until(lambda: session.pixels() != before, 20, "a new frame")


def start_full_screen(session, driver, scr):
    program = session.start(scr, "/s")
    window = wait_until(lambda: next(iter(view_windows(driver)), None), 30, "the full-screen window")
    return program, window


def full_screen(session, driver, paths, scr):
    driver.place_cursor(500, 400)
    program, window = start_full_screen(session, driver, scr)
    expect(window["rect"] == [0, 0, WIDTH, HEIGHT], f"full-screen window at {window['rect']}")
    expect(window["text"] == "", f"caption {window['text']!r}")
    wait_for_flock(session, minimum=500)
    session.screenshot("saver-flock")
    # The first position the window sees is where the mouse stands as it opens (500, 400)
    # when Wine tells the new window of the pointer under it, and otherwise the first move
    # (502, 400): every point below lies at the same distance from both.
    for x, y in ((502, 400), (501, 398)):
        driver.place_cursor(x, y)
        next_frame(session)
        expect(program.running(), f"a move to {x}, {y} (at most 2.24 pixels away) ended the saver")
    session.screenshot("saver-after-small-moves")
    driver.place_cursor(501, 397)  # 3.16 pixels from either
    expect(program.wait(timeout=15) == 0, "exit code after the mouse move")

    # A key ends it...
    program, window = start_full_screen(session, driver, scr)
    wait_for_flock(session)
    driver.key("a", window["hwnd"])
    expect(program.wait(timeout=15) == 0, "exit code after a key")
    wait_until(lambda: not view_windows(driver), 10, "the window to go")

    # The close and screen-save commands alone do not end it: a frame drawn after them shows
    # the window has had them and is still there.
    program, window = start_full_screen(session, driver, scr)
    wait_for_flock(session)
    for command in (SC_CLOSE, SC_SCREENSAVE):
        before = session.pixels()
        driver.post(window["hwnd"], WM_SYSCOMMAND, command)
        wait_until(lambda: not program.running() or session.pixels() != before, 20, "a new frame")
        expect(program.running(), f"system command {command:#x} ended the saver")
    # Alt+F4: the key press itself ends it (the close command that follows is swallowed).
    driver.key("alt+F4", window["hwnd"])
    expect(program.wait(timeout=15) == 0, "exit code after Alt+F4")

    # ...and so does a button.
    program, window = start_full_screen(session, driver, scr)
    wait_for_flock(session)
    driver.click(window["hwnd"], 500, 400)
    expect(program.wait(timeout=15) == 0, "exit code after a click")

    # And another window taking the activation.
    other_program, other = open_preview_host(session, driver, paths)
    program, window = start_full_screen(session, driver, scr)
    wait_for_flock(session)
    driver.focus(other["hwnd"])
    expect(program.wait(timeout=15) == 0, "exit code after losing the activation")
    close_preview_host(driver, other_program, other)


def debug_window(session, driver, scr):
    program = session.start(scr, "/d")
    found = driver.find(DEBUG_CAPTION, timeout=30)
    rect = driver.rect(found["hwnd"])
    expect(rect["window"] == [0, 0, WIDTH // 3, HEIGHT // 3], f"debug window at {rect['window']}")
    expect(driver.describe(found["hwnd"])["class"] == VIEW_CLASS, "debug window class")
    wait_for_flock(session, crop=rect["client"], minimum=30)
    driver.key("a", found["hwnd"])
    driver.click(found["hwnd"])
    driver.place_cursor(700, 600)
    next_frame(session)
    expect(program.running(), "input ended the debug window")
    session.screenshot("debug-window", crop=(0, 0, WIDTH // 2, HEIGHT // 2))
    driver.close_window(found["hwnd"])
    expect(program.wait(timeout=15) == 0, "exit code after the debug window closed")


def preview_in_fixture(session, driver, paths, scr):
    """The preview as the display settings show it: a child of another program's window."""
    host_program, host = open_preview_host(session, driver, paths, "152", "112")
    client = driver.rect(host["hwnd"])["client"]
    saver = session.start(scr, "/p", str(host["hwnd"]))
    # The child exists from the start of its creation, but shows only once its OpenGL context
    # and flock are set up.
    child = wait_until(lambda: [c for c in driver.children(host["hwnd"]) if c["class"] == VIEW_CLASS and c["visible"]],
                       30, "the preview child to show")[0]
    expect(driver.rect(child["hwnd"])["window"] == client, f"preview at {child['rect']}, client {client}")
    # Wine 8 does not show what a process draws into another process's window; the drawing
    # itself is looked at in preview_on_desktop.
    session.screenshot("preview-in-host", crop=driver.rect(host["hwnd"])["window"])
    driver.key("a", host["hwnd"])
    driver.click(host["hwnd"])
    expect(saver.running(), "input ended the preview")
    desktop = driver.describe(host["hwnd"])["parent"]
    close_preview_host(driver, host_program, host)
    expect(saver.wait(timeout=15) == 0, "preview exit code after its parent closed")
    return desktop


def preview_on_desktop(session, driver, scr, desktop):
    saver = session.start(scr, "/p", str(desktop))
    child = wait_until(lambda: next(iter(view_windows(driver)), None), 30, "the preview on the desktop")
    expect(child["rect"] == [0, 0, WIDTH, HEIGHT], f"preview on the desktop at {child['rect']}")
    wait_for_flock(session, minimum=500)
    session.screenshot("preview-on-desktop")
    driver.key("a", child["hwnd"])
    next_frame(session)
    expect(saver.running(), "input ended the preview")
    driver.close_window(child["hwnd"])
    expect(saver.wait(timeout=15) == 0, "preview exit code after its window closed")


def no_window(session, scr):
    """Command lines that open no window end at once with 0."""
    for args in (["/a"], ["/x"], ["/p"], ["/p", "12345678"], ["/p", "window"]):
        code = session.run(scr, *args, timeout=30)
        expect(code == 0, f"{' '.join(args)} ended with {code}")


def test(session, paths):
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "corvane.scr"))
    driver = session.driver()
    no_window(session, scr)
    full_screen(session, driver, paths, scr)
    debug_window(session, driver, scr)
    desktop = preview_in_fixture(session, driver, paths, scr)
    preview_on_desktop(session, driver, scr, desktop)


if __name__ == "__main__":
    run_e2e(test, width=WIDTH, height=HEIGHT)
