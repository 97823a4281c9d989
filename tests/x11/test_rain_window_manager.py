"""rain's landing surfaces under a window manager: the windows the manager lists in
_NET_CLIENT_LIST_STACKING, each widened by its _NET_FRAME_EXTENTS, and no others. The test
plays the manager by setting the two properties itself."""
import signal

from saver_checks import end_within_a_second, wait_for_picture
from test_rain import STARS_ONLY, band_share
from harness.x11 import run_x11

LISTED = (100, 300, 500, 500)
FRAME_TOP = 30  # the listed window's title bar, as the manager reports it
UNLISTED = (600, 200, 900, 450)


def test(session):
    listed, _ = session.open_windows(LISTED + (0xC0C0C0,), UNLISTED + (0x808080,))
    session.probe("stacking", listed, "--extents", listed, 0, 0, FRAME_TOP, 0)
    saver = session.start("rain", ["--root", "--seed", "5", *STARS_ONLY])
    frame_top = LISTED[1] - FRAME_TOP

    def landed_on_the_frame_only(pixels):
        on_frame = band_share(pixels, LISTED[0] + 10, LISTED[2] - 10, frame_top - 6, frame_top)
        on_unlisted = band_share(pixels, UNLISTED[0] + 10, UNLISTED[2] - 10, UNLISTED[1] - 6, UNLISTED[1])
        return on_frame > 0.15 and on_unlisted < on_frame / 3

    wait_for_picture(session, "root", landed_on_the_frame_only,
                     "stars resting on the listed window's frame and not on the unlisted window",
                     "stars_on_listed_frame", timeout=120)
    end_within_a_second(saver, signal.SIGTERM)


if __name__ == "__main__":
    run_x11(test)
