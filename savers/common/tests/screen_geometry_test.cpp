#include "screen_geometry.h"

#include <gtest/gtest.h>

namespace savers {
namespace {

// Desks as Windows reports them: the primary monitor at (0, 0), the others around it.
const ScreenGeometry Single = SingleScreen(1024, 768);
// An 800 x 600 primary with a 1024 x 768 monitor to its right, tops aligned.
const ScreenGeometry RightOfPrimary{{0, 0, 1824, 768}, {0, 0, 800, 600}};
// The same monitor left of the primary: the virtual screen starts at x = -1024.
const ScreenGeometry LeftOfPrimary{{-1024, 0, 800, 768}, {0, 0, 800, 600}};
// A 1280 x 1024 monitor above a 1920 x 1080 primary, shifted 200 px left.
const ScreenGeometry AbovePrimary{{-200, -1024, 1920, 1080}, {0, 0, 1920, 1080}};

TEST(ScreenGeometry, TheSceneStartsAtTheVirtualScreensCorner) {
  struct Case {
    ScreenGeometry geometry;
    Rect scene;
    Rect primary;
  };
  const Case cases[] = {
      {Single, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {RightOfPrimary, {0, 0, 1824, 768}, {0, 0, 800, 600}},
      {LeftOfPrimary, {0, 0, 1824, 768}, {1024, 0, 1824, 600}},
      {AbovePrimary, {0, 0, 2120, 2104}, {200, 1024, 2120, 2104}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SceneRect(c.geometry), c.scene) << c.geometry.virtualScreen.left;
    EXPECT_EQ(PrimaryInScene(c.geometry), c.primary) << c.geometry.virtualScreen.left;
  }
}

TEST(ScreenGeometry, WindowRectanglesMoveByTheVirtualOrigin) {
  // A window on the monitor left of the primary, one straddling both, one on the primary.
  EXPECT_EQ(ScreenToScene(LeftOfPrimary, {-1000, 10, -900, 60}), (Rect{24, 10, 124, 60}));
  EXPECT_EQ(ScreenToScene(LeftOfPrimary, {-50, 100, 50, 200}), (Rect{974, 100, 1074, 200}));
  EXPECT_EQ(ScreenToScene(LeftOfPrimary, {0, 0, 800, 600}), (Rect{1024, 0, 1824, 600}));
  EXPECT_EQ(ScreenToScene(AbovePrimary, {-200, -1024, -100, -1000}), (Rect{0, 0, 100, 24}));
  // Where the primary is the top left monitor, nothing moves.
  EXPECT_EQ(ScreenToScene(RightOfPrimary, {900, 50, 1000, 70}), (Rect{900, 50, 1000, 70}));
  EXPECT_EQ(ScreenToScene(Single, {-10, -10, 5, 5}), (Rect{-10, -10, 5, 5}));
}

TEST(ScreenGeometry, EveryMonitorButThePrimaryIsBlanked) {
  const Rect primary{0, 0, 800, 600};
  const Rect right{800, 0, 1824, 768};
  const Rect left{-1024, 0, 0, 768};
  EXPECT_TRUE(MonitorsBesidePrimary(std::vector<Rect>{primary}, primary).empty());
  EXPECT_EQ(MonitorsBesidePrimary(std::vector<Rect>{primary, right}, primary), std::vector<Rect>{right});
  EXPECT_EQ(MonitorsBesidePrimary(std::vector<Rect>{left, primary, right}, primary), (std::vector<Rect>{left, right}));
  // A mirrored monitor and an empty rectangle add nothing.
  EXPECT_EQ(MonitorsBesidePrimary(std::vector<Rect>{right, primary, right, {5, 5, 5, 9}}, primary),
            std::vector<Rect>{right});
  EXPECT_TRUE(MonitorsBesidePrimary({}, primary).empty());
}

}  // namespace
}  // namespace savers
