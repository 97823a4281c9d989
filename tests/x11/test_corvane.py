"""corvane's X11 program on Xvfb (GLX through Mesa's software renderer): its own window, the root window,
a window the test made and the daemon's window draw the flock; keys, close and the stop
signals end it."""
import signal

from saver_checks import count, end_by_window, end_within_a_second, expect_bad_window_id, find_own_window, \
    wait_for_picture
from harness.x11 import run_x11

# Mesa's driver, loaded and unloaded at run time, leaves a few blocks LeakSanitizer cannot
# attribute (an unknown module): that is not ours to report, as for the headless renderer.
MESA = {"ASAN_OPTIONS": "detect_leaks=0"}


def flock_drawn(pixels):
    width, height, _ = pixels
    # Ribbons and darts in the blue-green of the flock's first colours, over black.
    return count(pixels, lambda r, g, b: r + g + b > 60) > width * height // 400


def test(session):
    saver = session.start("corvane", ["--root", "--seed", "3"], env=MESA, label="corvane_root_window")
    wait_for_picture(session, "root", flock_drawn, "the flock on the root window", "root")
    end_within_a_second(saver, signal.SIGTERM)

    saver = session.start("corvane", ["--seed", "3", "--fps"], env=MESA, label="corvane_window")
    window = find_own_window(session, saver, "corvane")
    wait_for_picture(session, window, flock_drawn, "the flock", "window")
    session.probe("resize", window, 640, 480)
    wait_for_picture(session, window, flock_drawn, "the flock after a resize", "window_resized")
    end_by_window(session, saver, window, "Escape")

    saver = session.start("corvane", ["--seed", "4"], env=MESA, label="corvane_q")
    window = find_own_window(session, saver, "corvane")
    end_by_window(session, saver, window, "q")

    target, daemon = session.open_windows((40, 40, 440, 340, 0x000000), (520, 60, 1000, 420, 0x000000))
    saver = session.start("corvane", ["--window-id", target, "--seed", "5"], env=MESA, label="corvane_window_id")
    wait_for_picture(session, target, flock_drawn, "the flock in the test's window", "window_id")
    end_within_a_second(saver, signal.SIGTERM)

    saver = session.start("corvane", ["--root", "--seed", "6"], env={**MESA, "XSCREENSAVER_WINDOW": daemon},
                          label="corvane_root")
    wait_for_picture(session, daemon, flock_drawn, "the flock in the daemon's window", "daemon_window")
    end_within_a_second(saver, signal.SIGINT)
    expect_bad_window_id(session, "corvane")


if __name__ == "__main__":
    run_x11(test)
