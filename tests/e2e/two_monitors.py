"""What the tests on two monitors share: two desks of an 800 x 600 primary monitor and a
1024 x 768 one beside it, to its right or to its left (Wine reports the left one at negative
coordinates), and the step from Windows' screen coordinates to the screenshot's pixels, whose
(0, 0) is the virtual screen's top left corner."""
from dataclasses import dataclass

from harness import expect


@dataclass(frozen=True)
class Desk:
    monitors: list     # for run_e2e: (width, height, left, top) in the X root window, primary first
    primary: tuple     # Windows screen coordinates (left, top, right, bottom)
    second: tuple
    virtual: tuple

    def to_pixels(self, rect):
        """A rectangle in Windows screen coordinates as a crop of the screenshot."""
        dx, dy = self.virtual[0], self.virtual[1]
        return (rect[0] - dx, rect[1] - dy, rect[2] - dx, rect[3] - dy)

    def point(self, x, y):
        """A point given relative to the second monitor's top left corner, in screen coordinates."""
        return self.second[0] + x, self.second[1] + y


SECOND_RIGHT = Desk([(800, 600, 0, 0), (1024, 768, 800, 0)],
                    (0, 0, 800, 600), (800, 0, 1824, 768), (0, 0, 1824, 768))
SECOND_LEFT = Desk([(800, 600, 1024, 0), (1024, 768, 0, 0)],
                   (0, 0, 800, 600), (-1024, 0, 0, 768), (-1024, 0, 800, 768))
DESKS = {"right": SECOND_RIGHT, "left": SECOND_LEFT}


def expect_desk(driver, desk):
    """Fails unless Wine reports the desk as planned, so a test never passes on one screen."""
    screen = driver.screen()
    expect((0, 0, screen["width"], screen["height"]) == desk.primary, f"primary monitor {screen}")
    expect(tuple(screen["virtual"]) == desk.virtual, f"virtual screen {screen['virtual']}")

