"""rain's X11 program on Xvfb: stars landing on real X windows the test opened (--root over the
screen), the plain desktop colour in a window of its own, the picture of a given window and the
screen image the daemon hangs on its window kept as the frozen desktop, and the stop signals."""
import signal

from saver_checks import (count, end_by_window, end_within_a_second, expect_bad_window_id,
                          expect_shared_memory_used, find_own_window, wait_for_picture)
from harness.x11 import expect, run_x11

PLAIN_DESKTOP = (58, 110, 165)
# Only stars: no twigs, candles, snow or logo, every star that meets a window rests on it.
STARS_ONLY = ["--stars", "3000", "--window-chance", "100", "--twig-chance", "0", "--silver", "0",
              "--twigs", "0", "--candles", "0", "--flakes", "0", "--no-logo"]


def gold(r, g, b):
    return r > 150 and g > 90 and b < 140


def band_share(pixels, left, right, top, bottom):
    return count(pixels, gold, (left, top, right, bottom)) / ((right - left) * (bottom - top))


def landing_on_windows(session):
    windows = [(100, 300, 500, 500), (600, 200, 900, 450)]
    session.open_windows(*(w + (0xC0C0C0,) for w in windows))
    saver = session.start("rain", ["--root", "--seed", "5", *STARS_ONLY], label="rain_root")
    expect_shared_memory_used(saver, True)

    def landed(pixels):
        # Resting stars crowd the rows just above each window's top edge; falling ones are
        # spread evenly, as in the same rows beside the windows.
        on_tops = [band_share(pixels, left + 10, right - 10, top - 6, top) for left, top, right, _ in windows]
        beside = band_share(pixels, 940, 1020, 194, 200)
        return all(share > 0.15 for share in on_tops) and all(share > 3 * beside for share in on_tops)

    wait_for_picture(session, "root", landed, "stars resting on both windows' tops", "root_stars_landed", timeout=120)
    end_within_a_second(saver, signal.SIGTERM)


def own_window(session):
    saver = session.start("rain", ["--seed", "7", "--fps"], label="rain_window")
    window = find_own_window(session, saver, "rain")

    def plain_with_stars(pixels):
        plain = count(pixels, lambda r, g, b: (r, g, b) == PLAIN_DESKTOP)
        return plain > 0.6 * 800 * 600 and count(pixels, gold) > 200

    wait_for_picture(session, window, plain_with_stars, "stars over the plain desktop colour", "window")
    end_by_window(session, saver, window, "close")


def given_windows(session):
    target, daemon = session.open_windows((40, 40, 440, 340, 0x336633), (520, 60, 1000, 420, 0x663333))
    # The daemon blanks its window and hangs the screen as it was on it as a pixmap: that
    # picture, not the window's own colour, is the frozen desktop.
    session.probe("screenshot-pixmap", daemon, "333399")
    for window, colour, args, env, sig, shot in (
            (target, (0x33, 0x66, 0x33), ["--window-id", target], None, signal.SIGTERM, "window_id"),
            (daemon, (0x33, 0x33, 0x99), ["--root"], {"XSCREENSAVER_WINDOW": daemon}, signal.SIGINT,
             "daemon_window")):
        saver = session.start("rain", args + ["--seed", "9"], env=env, label=f"rain_{shot}")

        def drawn_over_its_picture(pixels, colour=colour):
            width, height, _ = pixels
            kept = count(pixels, lambda r, g, b: (r, g, b) == colour)
            return kept > 0.6 * width * height and count(pixels, gold) > 50

        wait_for_picture(session, window, drawn_over_its_picture, f"stars over the {shot}'s own picture", shot)
        end_within_a_second(saver, sig)
    expect_bad_window_id(session, "rain")


def test(session):
    landing_on_windows(session)
    own_window(session)
    given_windows(session)


if __name__ == "__main__":
    run_x11(test)
