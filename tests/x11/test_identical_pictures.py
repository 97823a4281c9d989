"""pyrelle and rain send the window only what changed in each frame: after hundreds of seeded
frames, a resize and an expose, the window holds exactly the memory canvas, as a whole-frame
send would have left it."""
from saver_checks import expect_identical_pictures
from harness.x11 import run_x11


def test(session):
    # pyrelle's glow takes its first 160 frames or so, sent whole; the fireworks follow, sent
    # in pieces. A new size sets the screen up again.
    expect_identical_pictures(session, "pyrelle", [], [(250, "resize", 900, 650), (400, "expose")], "pyrelle")
    # rain keeps the size it started with. Stars and flakes as dense as its defaults on a full
    # HD screen, so the frames go in pieces.
    expect_identical_pictures(session, "rain", ["--stars", "250", "--flakes", "350"],
                              [(150, "resize", 900, 650), (300, "expose")], "rain")


if __name__ == "__main__":
    run_x11(test)
