"""What the rain.scr tests share: the settings key, the desktop with fixture windows the saver
runs over, how a run ends, and finding the stars on the screen."""
import os

from harness import expect, wait_until

KEY = r"HKCU\SOFTWARE\Valdane\Christmas"
# Whole-window rectangles of the two fixture windows: (left, top, right, bottom).
WINDOWS = [(120, 200, 520, 480), (600, 320, 940, 600)]


def reg_add(session, name, value):
    """Stores a setting as `reg add` does: its text and a terminating zero."""
    code = session.run("reg", "add", KEY, "/v", name, "/t", "REG_SZ", "/d", str(value), "/f", timeout=60)
    expect(code == 0, f"reg add {name} ended with {code}")


def open_windows(session, driver, paths, windows=WINDOWS, cursor=(1000, 740)):
    """Starts one fixture process per window (see the fixture: windows of one process hand the
    activation to each other under a starting saver), checks they stand where asked and parks
    the pointer in a corner; returns the fixture programs."""
    fixture = paths.require(os.path.join(paths.fixtures, "desktop_windows.exe"))
    desk = []
    for number, rect in enumerate(windows, start=1):
        desk.append(session.start(fixture, "--number", str(number), ",".join(map(str, rect))))
        window = driver.find(f"Desktop Window {number}", timeout=30)
        wait_until(lambda: driver.describe(window["hwnd"])["visible"], 30, f"fixture window {number} to show")
        expect(driver.rect(window["hwnd"])["window"] == list(rect), f"window {number} at the wrong place")
    driver.place_cursor(*cursor)
    return desk


def settled_desktop(session, windows=WINDOWS, to_pixels=lambda rect: rect):
    """The screen's pixels once every fixture window is painted (white at its centre) and no
    star colour shows, so every star seen later is the saver's; `to_pixels` maps a window's
    screen rectangle to the picture's."""
    def settled():
        pixels = session.pixels()
        width, _, rgb = pixels
        for rect in windows:
            left, top, right, bottom = to_pixels(rect)
            i = (((top + bottom) // 2) * width + (left + right) // 2) * 3
            if tuple(rgb[i:i + 3]) != (255, 255, 255):
                return None
        return None if star_pixels(pixels) else pixels

    return wait_until(settled, 20, "the fixture windows painted on a desktop without star colours")


def end_saver_and_windows(driver, program, saver, desk):
    """A key ends the saver with exit code 0; then each fixture window is closed and its process
    must end with 0."""
    driver.key("a", saver["hwnd"])
    code = program.wait(timeout=15)
    expect(code == 0, f"exit code {code} after a key")
    driver.wait_gone("Screen Saver", timeout=10)

    close_windows(driver, desk)


def close_windows(driver, desk):
    """Closes each fixture window; its process must end with 0."""
    for number, fixture in enumerate(desk, start=1):
        driver.close_window(driver.find(f"Desktop Window {number}")["hwnd"])
        expect(fixture.wait(timeout=15) == 0, f"the exit code of fixture window {number}")


def star_kind(r, g, b):
    """'gold' or 'silver' for the colours a star is drawn in, else None."""
    if 150 <= r <= 255 and g == r - 40 and b == 80:
        return "gold"
    if 110 <= r <= 215 and g == r and b == r + 20:
        return "silver"
    return None


def star_pixels(pixels):
    """Every star-coloured pixel as {(x, y): kind}."""
    width, height, rgb = pixels
    found = {}
    for i in range(0, width * height * 3, 3):
        kind = star_kind(rgb[i], rgb[i + 1], rgb[i + 2])
        if kind:
            found[((i // 3) % width, (i // 3) // width)] = kind
    return found


def along_top_edge(stars, rect):
    """Star pixels in the ten rows above a window's top edge, over its width."""
    left, top, right, _ = rect
    return [p for p in stars if left <= p[0] < right and top - 10 <= p[1] < top]

