#!/usr/bin/env python3
"""pyrelle.scr run as Windows runs a screen saver: full screen with "/s" (dusk glow, then
fireworks; a key, a mouse move of more than 4 pixels or another window's activation ends it, a
smaller move does not; a second start gives way to the first) and as a preview inside a parent
window with "/p"."""
import os

from harness import (SAVER_CLASS, close_preview_host, expect, open_preview_host,
                     run_e2e, start_full_screen_saver, wait_until)

WIDTH, HEIGHT = 1024, 768


def fireworks_pixels(pixels):
    """Pixels in fireworks colours: the dusk glow never has any blue, the bursts nearly always do."""
    _, _, rgb = pixels
    return sum(1 for i in range(2, len(rgb), 3) if rgb[i] > 40)


def glow_rows(pixels):
    """Rows that hold a dusk-glow colour (red above zero, no blue)."""
    width, height, rgb = pixels
    rows = set()
    for y in range(height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        if any(row[i] > 0 and row[i + 2] == 0 for i in range(0, len(row), 3 * 16)):
            rows.add(y)
    return rows



def full_screen(session, driver, paths, scr):
    driver.place_cursor(500, 400)
    program, window = start_full_screen_saver(session, driver, scr)
    rect = driver.rect(window["hwnd"])["window"]
    expect(rect == [0, 0, WIDTH, HEIGHT], f"full-screen window at {rect}")

    # The glow comes first, in the lower half only.
    glow = wait_until(lambda: glow_rows(session.pixels()), 20, "the dusk glow")
    expect(min(glow) >= HEIGHT // 2, f"glow begins at row {min(glow)}")
    session.screenshot("saver-glow")

    # Three pixels are a nudge: the glow goes on (it changes every 50 ms, and the window
    # thread takes the move long before the next change has been seen).
    driver.place_cursor(503, 400)
    before = session.pixels()
    wait_until(lambda: session.pixels() != before, 10, "a new frame after the small move")
    expect(driver.running(window["pid"]), "a 3-pixel mouse move ended the saver")

    # The fireworks follow, a few seconds after the glow has faded.
    wait_until(lambda: fireworks_pixels(session.pixels()) >= 30, 60, "fireworks")
    session.screenshot("saver-fireworks")

    # A second start finds the running window and ends at once with 0.
    expect(session.run(scr, "/s", timeout=30) == 0, "second full-screen start")
    expect(driver.running(window["pid"]), "the first saver ended when a second one started")

    # Five pixels from where the saver first saw the mouse; the move is repeated in case a
    # late echo of the last one takes the cursor back.
    def ended_by_move():
        driver.move(505, 400)
        return not program.running()

    wait_until(ended_by_move, 15, "the saver to end after a 5-pixel move", interval=0.2)
    code = program.wait(timeout=15)
    expect(code == 0, f"exit code {code} after the mouse move")
    driver.wait_gone("Screen Saver", timeout=10)

    # A key ends it as well.
    program, window = start_full_screen_saver(session, driver, scr)
    wait_until(lambda: glow_rows(session.pixels()), 20, "the glow of the second run")
    driver.key("a", window["hwnd"])
    code = program.wait(timeout=15)
    expect(code == 0, f"exit code {code} after a key")
    driver.wait_gone("Screen Saver", timeout=10)

    # And so does another window taking the activation.
    other_program, other = open_preview_host(session, driver, paths)
    program, window = start_full_screen_saver(session, driver, scr)
    wait_until(lambda: glow_rows(session.pixels()), 20, "the glow of the third run")
    driver.focus(other["hwnd"])
    code = program.wait(timeout=15)
    expect(code == 0, f"exit code {code} after losing the activation")
    close_preview_host(driver, other_program, other)


def preview_in_fixture(session, driver, paths, scr):
    """The preview as the display settings show it: a child of another program's window."""
    host_program, host = open_preview_host(session, driver, paths, "152", "112")
    client = driver.rect(host["hwnd"])["client"]
    saver = session.start(scr, "/p", str(host["hwnd"]))
    child = wait_until(lambda: [c for c in driver.children(host["hwnd"]) if c["class"] == SAVER_CLASS], 30,
                       "the preview child")[0]
    expect(child["text"] == "Preview" and child["visible"], f"preview child {child}")
    child_rect = driver.rect(child["hwnd"])["window"]
    expect(child_rect == client, f"preview at {child_rect}, parent's client area {client}")
    # Wine 8 does not show what a process draws into another process's window, so the
    # drawing itself is looked at in preview_on_desktop; here the window's life is.
    session.screenshot("preview-in-host", crop=driver.rect(host["hwnd"])["window"])
    driver.key("a", host["hwnd"])
    driver.click(host["hwnd"])
    expect(saver.running(), "input ended the preview")

    desktop = driver.describe(host["hwnd"])["parent"]
    close_preview_host(driver, host_program, host)
    code = saver.wait(timeout=15)
    expect(code == 0, f"preview exit code {code} after its parent closed")
    return desktop


def preview_on_desktop(session, driver, scr, desktop):
    """The same preview path with the desktop window as the parent, whose children Wine does
    show: the child fills the screen, draws the glow and then fireworks, and input does not end
    it."""
    saver = session.start(scr, "/p", str(desktop))
    child = wait_until(lambda: [w for w in driver.windows() if w["class"] == SAVER_CLASS and w["text"] == "Preview"],
                       30, "the preview on the desktop")[0]
    expect(child["rect"] == [0, 0, WIDTH, HEIGHT], f"preview on the desktop at {child['rect']}")
    wait_until(lambda: glow_rows(session.pixels()), 20, "the glow in the preview")
    driver.key("a", child["hwnd"])
    driver.move(700, 600)
    wait_until(lambda: fireworks_pixels(session.pixels()) >= 30, 60, "fireworks in the preview")
    session.screenshot("preview-on-desktop")
    expect(saver.running(), "input ended the preview")
    driver.close_window(child["hwnd"])
    code = saver.wait(timeout=15)
    expect(code == 0, f"preview exit code {code} after its window closed")


def test(session, paths):
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "pyrelle.scr"))
    driver = session.driver()
    full_screen(session, driver, paths, scr)
    desktop = preview_in_fixture(session, driver, paths, scr)
    preview_on_desktop(session, driver, scr, desktop)


if __name__ == "__main__":
    run_e2e(test, width=WIDTH, height=HEIGHT)
