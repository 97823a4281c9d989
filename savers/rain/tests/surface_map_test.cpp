#include "surface_map.h"
#include "listed_windows.h"
#include "logo_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace rain {
namespace {

constexpr int W = 1024;
constexpr int H = 768;

long Count(const SurfaceMap& map, std::int32_t code) {
  return std::count(map.cells().begin(), map.cells().end(), code);
}

SurfaceMap Build(std::vector<ListedWindow> topFirst, int width = W, int height = H) {
  ListedWindows windows(std::move(topFirst));
  return BuildSurfaceMap(savers::SingleScreen(width, height), windows);
}

TEST(BuildSurfaceMap, ASmallWindowMarksExactlyItsCells) {
  const SurfaceMap map = Build({{{100, 200, 500, 500}}});
  EXPECT_EQ(Count(map, CELL_WINDOW), 120000);
  EXPECT_EQ(map.at(100, 200), CELL_WINDOW);
  EXPECT_EQ(map.at(499, 499), CELL_WINDOW);
  EXPECT_EQ(map.at(500, 499), CELL_EMPTY);
  EXPECT_EQ(map.at(499, 500), CELL_EMPTY);
  EXPECT_EQ(map.at(99, 200), CELL_EMPTY);
}

TEST(BuildSurfaceMap, WhichWindowsAreSurfaces) {
  const struct {
    savers::Rect rect;
    bool surface;
  } cases[] = {
      {{0, 100, 1013, 400}, true},     // 1013 < 0.99 x 1024 = 1013.76
      {{0, 100, 1014, 400}, false},    // a taskbar-wide window
      {{10, 0, 610, 767}, true},       // one row short of the screen's height
      {{10, 0, 610, 768}, false},      // as tall as the screen
      {{-50, -50, 300, 2000}, false},  // clamped to the screen's full height
      {{0, 0, W, H}, false},           // maximised
  };
  for (const auto& c : cases) {
    const SurfaceMap map = Build({{c.rect}});
    const long expected = c.surface ? static_cast<long>(std::min(c.rect.right, W) - std::max(c.rect.left, 0)) *
                                          (std::min(c.rect.bottom, H) - std::max(c.rect.top, 0))
                                    : 0;
    EXPECT_EQ(Count(map, CELL_WINDOW), expected)
        << c.rect.left << ',' << c.rect.top << ',' << c.rect.right << ',' << c.rect.bottom;
  }
}

TEST(BuildSurfaceMap, TheHeightIsHeldAgainstTheWidth) {
  // On a screen taller than wide, a window shorter than the screen but taller than 99 % of
  // its width is no surface.
  EXPECT_EQ(Count(Build({{{0, 0, 100, 700}}}, 600, 800), CELL_WINDOW), 0);
  EXPECT_EQ(Count(Build({{{0, 0, 100, 590}}}, 600, 800), CELL_WINDOW), 100 * 590);
}

TEST(BuildSurfaceMap, WindowsAboveOverwriteWindowsBelow) {
  // Two overlapping surfaces mark their union.
  const SurfaceMap both = Build({{{150, 150, 350, 350}}, {{100, 100, 300, 300}}});
  EXPECT_EQ(Count(both, CELL_WINDOW), 200 * 200 * 2 - 150 * 150);

  // A large window above part of a small one clears the covered part...
  const SurfaceMap covered = Build({{{200, 0, W, H}}, {{100, 100, 300, 300}}});
  EXPECT_EQ(Count(covered, CELL_WINDOW), 100 * 200);
  EXPECT_EQ(covered.at(199, 150), CELL_WINDOW);
  EXPECT_EQ(covered.at(200, 150), CELL_EMPTY);

  // ...but beneath a small one it is cleared again by nothing: the small one lies above.
  const SurfaceMap above = Build({{{100, 100, 300, 300}}, {{200, 0, W, H}}});
  EXPECT_EQ(Count(above, CELL_WINDOW), 200 * 200);
}

TEST(BuildSurfaceMap, HiddenAndOffScreenWindowsChangeNothing) {
  const SurfaceMap map = Build({
      {{0, 0, W, H}, false},               // hidden, would clear everything
      {{-32000, -32000, -31840, -31973}},  // a minimised window's parking place
      {{W + 10, 10, W + 200, 200}},        // right of the screen
      {{10, H, 200, H + 100}},             // below the screen
      {{100, 100, 300, 300}},
  });
  EXPECT_EQ(Count(map, CELL_WINDOW), 200 * 200);
}

TEST(BuildSurfaceMap, AWindowReachingPastTheScreenIsCutAtItsEdge) {
  const SurfaceMap map = Build({{{900, -20, 1100, 100}}});
  EXPECT_EQ(Count(map, CELL_WINDOW), 124 * 100);
  EXPECT_EQ(map.at(1023, 0), CELL_WINDOW);
}

TEST(BuildSurfaceMap, WindowsOnEveryMonitorLandInSceneCoordinates) {
  // A 1024 x 768 monitor left of an 800 x 600 primary: screen x -1024 is the scene's column 0.
  const savers::ScreenGeometry desk{{-1024, 0, 800, 768}, {0, 0, 800, 600}};
  ListedWindows windows({
      {{-1000, 100, -800, 300}},   // on the left monitor
      {{-50, 400, 150, 500}},      // across the border of the two
      {{300, 200, 500, 250}},      // on the primary
      {{-1100, 700, -1000, 800}},  // reaching past the virtual screen's left and bottom edges
  });
  const SurfaceMap map = BuildSurfaceMap(desk, windows);
  ASSERT_EQ(map.width(), 1824);
  ASSERT_EQ(map.height(), 768);
  EXPECT_EQ(map.at(24, 100), CELL_WINDOW);
  EXPECT_EQ(map.at(223, 299), CELL_WINDOW);
  EXPECT_EQ(map.at(224, 299), CELL_EMPTY);
  EXPECT_EQ(map.at(974, 400), CELL_WINDOW);
  EXPECT_EQ(map.at(1173, 499), CELL_WINDOW);
  EXPECT_EQ(map.at(1324, 200), CELL_WINDOW);
  EXPECT_EQ(map.at(1523, 249), CELL_WINDOW);
  EXPECT_EQ(map.at(0, 767), CELL_WINDOW);
  EXPECT_EQ(Count(map, CELL_WINDOW), 200 * 200 + 200 * 100 + 200 * 50 + 24 * 68);
}

TEST(BuildSurfaceMap, TheSizeRulesHoldAgainstTheVirtualScreen) {
  // On two 800 x 600 monitors side by side, a window filling one monitor is a surface: it is
  // neither as tall as the virtual screen nor 99 % of its width.
  const savers::ScreenGeometry desk{{0, 0, 1600, 600}, {0, 0, 800, 600}};
  ListedWindows filling{{{{800, 0, 1600, 590}}}};
  EXPECT_EQ(Count(BuildSurfaceMap(desk, filling), CELL_WINDOW), 800 * 590);
  ListedWindows tall{{{{800, 0, 1600, 600}}}};
  EXPECT_EQ(Count(BuildSurfaceMap(desk, tall), CELL_WINDOW), 0);
}

TEST(BuildSurfaceMap, NoWindowsAtAll) { EXPECT_EQ(Count(Build({}), CELL_EMPTY), static_cast<long>(W) * H); }

TEST(LogoMask, LiesWithinItsBox) {
  long set = 0;
  int left = LogoMaskWidth, right = -1, top = LogoMaskHeight, bottom = -1;
  for (int y = 0; y < LogoMaskHeight; ++y) {
    for (int x = 0; x < LogoMaskWidth; ++x) {
      const std::int32_t cell = LogoMask[static_cast<std::size_t>(y) * LogoMaskWidth + x];
      ASSERT_TRUE(cell == 0 || cell == 1);
      if (cell == 0) continue;
      ++set;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 15);
  EXPECT_EQ(right, 486);
  EXPECT_EQ(top, 13);
  EXPECT_EQ(bottom, 94);
  EXPECT_NEAR(set, 9000, 600);
}

long MaskCells() { return std::accumulate(LogoMask.begin(), LogoMask.end(), 0L); }

TEST(StampLogo, CentresTheMaskAndReplacesWindowCells) {
  SurfaceMap map = Build({{{0, 0, 700, 500}}});
  StampLogo(map, {0, 0, W, H});
  EXPECT_EQ(Count(map, CELL_LOGO), MaskCells());
  // ox = (1024 - 500) / 2 = 262, oy = (768 - 110) / 2 = 329.
  for (int y = 0; y < LogoMaskHeight; ++y) {
    for (int x = 0; x < LogoMaskWidth; ++x) {
      const bool set = LogoMask[static_cast<std::size_t>(y) * LogoMaskWidth + x] == 1;
      const std::int32_t under = x + 262 < 700 && y + 329 < 500 ? CELL_WINDOW : CELL_EMPTY;
      ASSERT_EQ(map.at(x + 262, y + 329), set ? CELL_LOGO : under) << x << ',' << y;
    }
  }
}

TEST(StampLogo, CentresTheMaskOnThePrimaryMonitor) {
  // The primary (800 x 600) lies right of a 1024 x 768 monitor: scene columns 1024..1823.
  SurfaceMap map(1824, 768);
  StampLogo(map, {1024, 0, 1824, 600});
  EXPECT_EQ(Count(map, CELL_LOGO), MaskCells());
  // ox = 1024 + (800 - 500) / 2 = 1174, oy = (600 - 110) / 2 = 245.
  for (int y = 0; y < LogoMaskHeight; ++y) {
    for (int x = 0; x < LogoMaskWidth; ++x) {
      const bool set = LogoMask[static_cast<std::size_t>(y) * LogoMaskWidth + x] == 1;
      ASSERT_EQ(map.at(x + 1174, y + 245), set ? CELL_LOGO : CELL_EMPTY) << x << ',' << y;
    }
  }
}

TEST(StampLogo, IsCutAtTheEdgesOfASmallScreen) {
  SurfaceMap map(301, 51);
  StampLogo(map, {0, 0, 301, 51});
  // ox = (301 - 500) / 2 = -99 and oy = (51 - 110) / 2 = -29, truncated toward zero.
  long expected = 0;
  for (int y = 29; y < 29 + 51; ++y) {
    for (int x = 99; x < 99 + 301; ++x) expected += LogoMask[static_cast<std::size_t>(y) * LogoMaskWidth + x];
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(Count(map, CELL_LOGO), expected);
}

}  // namespace
}  // namespace rain
