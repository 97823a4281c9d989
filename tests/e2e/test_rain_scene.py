#!/usr/bin/env python3
"""rain.scr run as Windows runs a screen saver ("/s") over a desktop with two windows, every
element of the winter scene on: within two minutes snow lies on both windows' top edges, fir
twigs have grown in from the screen's edges with brown stems and green needles, and candles
burn on them - all on one screen at once. The settings are the defaults but for more twigs and
candles ("Tannen" 10, "Kerzen" 30), so the side stems candles stand on and a burning candle come
soon whatever the seed; "Tannentreffer" is stored too, as the dialog would, because a key
without it is read as an old one whose counts are replaced."""
import os
import time

from harness import wine_prefix
from harness import expect, run_e2e, start_full_screen_saver, wait_until
from rain_desktop import WINDOWS, end_saver_and_windows, open_windows, reg_add

WIDTH, HEIGHT = 1024, 768
SETTINGS = [("Sterne", 1000), ("Tannen", 10), ("Kerzen", 30), ("Tannentreffer", 10), ("Fenstertreffer", 30),
            ("Silber", 10), ("Flocken", 1500), ("Wind", 10), ("Logo", 1)]
# Snow settles on a window in the rows above its top edge: a flake of size up to 5 is drawn as
# a dot about that wide around the point where it stopped.
SNOW_ROWS = 6
SNOW = (255, 255, 255)
FLAMES = {(255, 220, 0), (255, 155, 0), (255, 100, 0)}
CANDLE_BODY = {(200, 0, 0), (255, 0, 0)}
EDGE = 6  # how close to the screen's side or bottom a stem's first pixels lie


def is_stem(r, g, b):
    """A twig's brown, RGB(150 + c, 100 + c, 50 + c) with c between -45 and 45."""
    return 105 <= r <= 195 and g == r - 50 and b == r - 100


def is_needle(r, g, b):
    """A needle's dark or light green, RGB(0, 100 or 170 + tint + spread, 0)."""
    return r == 0 and b == 0 and 45 <= g <= 225


def scene_parts(pixels):
    """What of the scene a screen shows: the set of white pixels in each window's snow rows, the
    stem pixels, how many stem pixels lie at the screen's left, right or bottom edge, needle,
    flame and candle body pixel counts."""
    width, height, rgb = pixels
    snow_rows = [set() for _ in WINDOWS]
    stems = needles = flames = bodies = at_edge = 0
    for index, pixel in enumerate(zip(rgb[0::3], rgb[1::3], rgb[2::3])):
        x, y = index % width, index // width
        if pixel == SNOW:
            for rows, (left, top, right, _) in zip(snow_rows, WINDOWS):
                if left <= x < right and top - SNOW_ROWS <= y < top:
                    rows.add((x, y))
        elif is_stem(*pixel):
            stems += 1
            if x < EDGE or x >= width - EDGE or y >= height - EDGE:
                at_edge += 1
        elif is_needle(*pixel):
            needles += 1
        elif pixel in FLAMES:
            flames += 1
        elif pixel in CANDLE_BODY:
            bodies += 1
    return {"snow": snow_rows, "stems": stems, "stems_at_edge": at_edge, "needles": needles, "flames": flames,
            "bodies": bodies}


def test(session, paths):
    driver = session.driver()
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "rain.scr"))
    desk = open_windows(session, driver, paths)
    for name, value in SETTINGS:
        reg_add(session, name, value)

    # Every colour looked for below is the saver's own: the desktop shows none of them.
    def desktop_shown():
        pixels = session.pixels()
        width, _, rgb = pixels
        centres = [((left + right) // 2, (top + bottom) // 2) for left, top, right, bottom in WINDOWS]
        painted = all(tuple(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]) == SNOW for x, y in centres)
        return scene_parts(pixels) if painted else None

    before = wait_until(desktop_shown, 10, "the fixture's windows")
    session.screenshot("desktop")
    expect(not any(before["snow"]), "white above a window's top edge before the saver")
    for part in ("stems", "needles", "flames", "bodies"):
        expect(before[part] == 0, f"{before[part]} {part} pixels on the desktop before the saver")

    program, saver = start_full_screen_saver(session, driver, scr)
    expect(driver.rect(saver["hwnd"])["window"] == [0, 0, WIDTH, HEIGHT], "the saver does not cover the desktop")
    started = time.monotonic()
    first_seen = {}
    last_snow = [set() for _ in WINDOWS]

    def whole_scene():
        parts = scene_parts(session.pixels())
        # Settled snow stays where it lies; a flake falling through the rows does not, so only
        # white seen at the same place twice in a row counts.
        lying = [now & earlier for now, earlier in zip(parts["snow"], last_snow)]
        last_snow[:] = parts["snow"]
        shown = {
            "snow": all(len(pixels) >= 30 for pixels in lying),
            "twigs": parts["stems"] >= 300 and parts["needles"] >= 300 and parts["stems_at_edge"] > 0,
            "candles": parts["flames"] >= 3 and parts["bodies"] >= 10,
        }
        for name, seen in shown.items():
            if seen and name not in first_seen:
                first_seen[name] = round(time.monotonic() - started, 1)
        return (parts, lying) if all(shown.values()) else None

    try:
        parts, lying = wait_until(whole_scene, 120 * wine_prefix.emulation_slack(),
                                  "snow on both windows, twigs and a burning candle", interval=1)
    finally:
        print(f"first seen after (s): {first_seen}")
    session.screenshot("whole-scene")
    print(f"snow lying per window: {[len(p) for p in lying]}; stems {parts['stems']} "
          f"(at an edge {parts['stems_at_edge']}), needles {parts['needles']}, flames {parts['flames']}, "
          f"candle bodies {parts['bodies']}")

    end_saver_and_windows(driver, program, saver, desk)


if __name__ == "__main__":
    run_e2e(test, width=WIDTH, height=HEIGHT)
