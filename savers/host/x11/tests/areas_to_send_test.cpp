#include "areas_to_send.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace savers::x11 {
namespace {

// How many of the rectangles hold each pixel of a width x height frame.
std::vector<int> Coverage(std::span<const Rect> rects, int width, int height) {
  std::vector<int> times(static_cast<std::size_t>(width) * height, 0);
  for (const Rect& r : rects) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) ++times[static_cast<std::size_t>(y) * width + x];
    }
  }
  return times;
}

TEST(AreasToSend, RectanglesCoverEveryNotedPixelOnceAndStayInTheFrame) {
  // Odd frame sizes, so the last cells are cut short; areas partly off the frame.
  for (const auto& [width, height, count] :
       {std::tuple{1920, 1080, 3000}, {333, 211, 40}, {70, 45, 3}, {1900, 9, 10}}) {
    std::mt19937 random(static_cast<unsigned>(width * 7 + count));
    ChangedAreas changed;
    for (int i = 0; i < count; ++i) {
      const int x = static_cast<int>(random() % (width + 20)) - 10;
      const int y = static_cast<int>(random() % (height + 20)) - 10;
      changed.note({x, y, x + 1 + static_cast<int>(random() % 6), y + 1 + static_cast<int>(random() % 9)});
    }
    AreasToSend areas;
    ASSERT_EQ(areas.plan(changed, width, height), SendWhat::Areas) << width << "x" << height;
    const std::vector<int> sent = Coverage(areas.rects(), width, height);
    for (const Rect& r : areas.rects()) {
      ASSERT_TRUE(0 <= r.left && r.left < r.right && r.right <= width && 0 <= r.top && r.top < r.bottom &&
                  r.bottom <= height);
    }
    for (const Rect& r : changed.rects()) {
      for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
        for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) {
          ASSERT_EQ(sent[static_cast<std::size_t>(y) * width + x], 1) << x << "," << y;
        }
      }
    }
    for (const int times : sent) ASSERT_LE(times, 1);
    if (count == 3000) {
      EXPECT_LT(areas.rects().size(), 1000u) << "scattered areas are gathered";
    }
  }
}

TEST(AreasToSend, NeighbouringCellsAndBandsJoin) {
  ChangedAreas changed;
  // Two spots three cells apart on one band: the gap between is bridged.
  changed.note({0, 0, 1, 1});
  changed.note({3 * AreasToSend::CellWidth, 0, 3 * AreasToSend::CellWidth + 1, 1});
  // A column down four bands: one rectangle.
  changed.note({400, 100, 401, 101 + 3 * AreasToSend::CellHeight});
  AreasToSend areas;
  ASSERT_EQ(areas.plan(changed, 640, 480), SendWhat::Areas);
  ASSERT_EQ(areas.rects().size(), 2u);
  EXPECT_EQ(areas.rects()[0], (Rect{0, 0, 4 * AreasToSend::CellWidth, AreasToSend::CellHeight}));
  EXPECT_EQ(areas.rects()[1].height(), 4 * AreasToSend::CellHeight);
}

TEST(AreasToSend, NothingWholeOrAreasByTheCopyRule) {
  AreasToSend areas;
  ChangedAreas changed;
  EXPECT_EQ(areas.plan(changed, 640, 480), SendWhat::Nothing);
  changed.note({700, 10, 720, 20});  // off the frame
  EXPECT_EQ(areas.plan(changed, 640, 480), SendWhat::Nothing);
  changed.noteWhole();
  EXPECT_EQ(areas.plan(changed, 640, 480), SendWhat::Whole);
  // Many short rows: their copy costs more than the two passes of a whole send.
  changed.clear();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; x += 10) changed.note({x, y, x + 1, y + 1});
  }
  ASSERT_GT(changed.copyCost(), 2 * 640 * 480);
  EXPECT_EQ(areas.plan(changed, 640, 480), SendWhat::Whole);
}

}  // namespace
}  // namespace savers::x11
