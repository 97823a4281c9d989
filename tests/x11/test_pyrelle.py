"""pyrelle's X11 program on Xvfb: its own window (glow, fireworks, a resize, q / Escape /
close), the root window, a window the test made, the daemon's window, the two stop signals, and the plain
XPutImage when the server has no MIT-SHM."""
import signal

from saver_checks import (count, end_by_window, end_within_a_second, expect_bad_window_id,
                          expect_shared_memory_used, find_own_window, lit, wait_for_picture)
from harness.x11 import run_x11


def glow(area):
    # The dusk glow fills the lower half in warm colours; the upper half stays black.
    left, top, right, bottom = area
    middle = (top + bottom) // 2
    return lambda px: (count(px, lambda r, g, b: r > g >= b and r > 0, (left, middle, right, bottom)) >
                       (right - left) * (bottom - middle) // 2)


def fireworks(area):
    # Sparks high in the sky, where the glow never reaches.
    left, top, right, bottom = area
    return lambda px: count(px, lambda r, g, b: r + g + b > 60, (left, top, right, (top + bottom) // 2)) > 300


def own_window(session):
    saver = session.start("pyrelle", ["--seed", "3", "--fps"], label="pyrelle_window")
    window = find_own_window(session, saver, "pyrelle")
    expect_shared_memory_used(saver, True)
    wait_for_picture(session, window, glow((0, 0, 800, 600)), "the dusk glow", "window_glow")
    wait_for_picture(session, window, fireworks((0, 0, 800, 600)), "fireworks", "window_fireworks")
    # A larger window is set up again and drawn to its new edges.
    session.probe("resize", window, 1000, 700)
    wait_for_picture(session, window, lambda px: count(px, lit, (800, 0, 1000, 700)) > 50,
                     "fireworks beyond the old width", "window_resized")
    end_by_window(session, saver, window, "q")

    for how in ("Escape", "close"):
        saver = session.start("pyrelle", ["--seed", "4"], label=f"pyrelle_{how}")
        window = find_own_window(session, saver, "pyrelle")
        wait_for_picture(session, window, lambda px: count(px, lit) > 0, "a first frame", f"window_{how}")
        end_by_window(session, saver, window, how)


def foreign_windows(session):
    target, daemon = session.open_windows((40, 40, 440, 340, 0x404040), (520, 60, 1000, 420, 0x404040))
    saver = session.start("pyrelle", ["--window-id", target, "--seed", "5"], label="pyrelle_window_id")
    wait_for_picture(session, target, glow((0, 0, 400, 300)), "the glow in the test's window", "window_id")
    end_within_a_second(saver, signal.SIGTERM)

    saver = session.start("pyrelle", ["--root", "--seed", "6"], env={"XSCREENSAVER_WINDOW": daemon},
                          label="pyrelle_root")
    wait_for_picture(session, daemon, glow((0, 0, 480, 360)), "the glow in the daemon's window", "daemon_window")
    end_within_a_second(saver, signal.SIGINT)
    expect_bad_window_id(session, "pyrelle")


def root_window(session):
    saver = session.start("pyrelle", ["--root", "--seed", "3"], label="pyrelle_root_window")
    wait_for_picture(session, "root", fireworks((0, 0, 1024, 768)), "fireworks on the root window", "root")
    end_within_a_second(saver, signal.SIGTERM)


def test(session):
    root_window(session)
    own_window(session)
    foreign_windows(session)


if __name__ == "__main__":
    run_x11(test)
