"""pyrelle on a server without MIT-SHM: the canvas reaches the window through XPutImage, its
changed areas too."""
import signal

from saver_checks import (count, end_within_a_second, expect_identical_pictures, expect_shared_memory_used,
                          wait_for_picture)
from harness.x11 import run_x11


def test(session):
    (target,) = session.open_windows((0, 0, 640, 480, 0x404040))
    saver = session.start("pyrelle", ["--window-id", target, "--seed", "5"])
    wait_for_picture(session, target, lambda px: count(px, lambda r, g, b: r > g >= b and r > 0) > 40000,
                     "the glow", "glow_without_shm")
    expect_shared_memory_used(saver, False)
    end_within_a_second(saver, signal.SIGTERM)
    expect_identical_pictures(session, "pyrelle", [], [(250, "expose")], "pyrelle_identical")


if __name__ == "__main__":
    run_x11(test, xvfb_args=["-extension", "MIT-SHM"])
