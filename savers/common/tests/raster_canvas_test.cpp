#include "raster_canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using savers::Black;
using savers::Colour;
using savers::Pen;
using savers::Point;
using savers::RasterCanvas;
using savers::Rect;

constexpr Colour Red{255, 0, 0};
constexpr Colour Blue{0, 0, 255};

// The canvas as rows of text: '.' black, 'r' red, 'b' blue, '?' anything else. The pictures
// below are what GDI draws (the e2e test canvas_rules holds many more scenes against it).
std::vector<std::string> picture(const RasterCanvas& canvas) {
  std::vector<std::string> rows;
  for (int y = 0; y < canvas.height(); ++y) {
    std::string row;
    for (int x = 0; x < canvas.width(); ++x) {
      const Colour c = canvas.pixel(x, y);
      row += c == Black ? '.' : c == Red ? 'r' : c == Blue ? 'b' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(RasterCanvas, PixelsOutsideAreClipped) {
  RasterCanvas canvas(3, 2);
  for (Point p : {Point{-1, 0}, Point{0, -1}, Point{3, 0}, Point{0, 2}, Point{INT_MIN, INT_MAX}}) {
    canvas.setPixel(p.x, p.y, Red);
  }
  canvas.setPixel(0, 0, Red);
  canvas.setPixel(2, 1, Blue);
  EXPECT_EQ(picture(canvas), (std::vector<std::string>{"r..", "..b"}));
}

TEST(RasterCanvas, FillRectCoversLeftToRightMinusOne) {
  RasterCanvas canvas(5, 4);
  canvas.fillRect({1, 1, 3, 3}, Red);
  canvas.fillRect({4, 0, 4, 4}, Blue);    // empty: right == left
  canvas.fillRect({3, 3, 2, 4}, Blue);    // empty: right < left, not put in order
  canvas.fillRect({-5, 3, 1, 99}, Blue);  // partly outside
  EXPECT_EQ(picture(canvas), (std::vector<std::string>{".....", ".rr..", ".rr..", "b...."}));
}

TEST(RasterCanvas, RectangleOutlinesWithPenAndFillsWithBrush) {
  struct Case {
    Rect area;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{1, 0, 5, 4}, {".rrrr.", ".rbbr.", ".rbbr.", ".rrrr.", "......"}},
      {{5, 4, 1, 0}, {".rrrr.", ".rbbr.", ".rbbr.", ".rrrr.", "......"}},  // swapped edges
      {{0, 1, 2, 3}, {"......", "rr....", "rr....", "......", "......"}},  // no inside left
      {{2, 2, 3, 5}, {"......", "......", "..r...", "..r...", "..r..."}},
      {{2, 2, 2, 5}, {"......", "......", "......", "......", "......"}},  // empty
      {{4, 3, 9, 9}, {"......", "......", "......", "....rr", "....rb"}},  // clipped
  };
  for (const Case& c : cases) {
    RasterCanvas canvas(6, 5);
    canvas.rectangle(c.area, Pen{Red, 1}, Blue);
    EXPECT_EQ(picture(canvas), c.expected)
        << c.area.left << "," << c.area.top << "," << c.area.right << "," << c.area.bottom;
  }
}

TEST(RasterCanvas, ThinLinesLeaveOutTheEndPoint) {
  struct Case {
    Point from, to;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{0, 0}, {4, 0}, {"rrrr.", ".....", ".....", "....."}},
      {{4, 1}, {0, 1}, {".....", ".rrrr", ".....", "....."}},
      {{2, 0}, {2, 3}, {"..r..", "..r..", "..r..", "....."}},
      {{0, 0}, {3, 3}, {"r....", ".r...", "..r..", "....."}},
      {{0, 0}, {4, 2}, {"rr...", "..rr.", ".....", "....."}},  // halves round toward smaller y
      {{4, 0}, {0, 2}, {"...rr", ".rr..", ".....", "....."}},
      {{0, 3}, {2, 0}, {".....", ".r...", ".r...", "r...."}},  // and toward smaller x
      {{4, 3}, {1, 0}, {".....", "..r..", "...r.", "....r"}},
      {{1, 1}, {1, 1}, {".....", ".....", ".....", "....."}},   // nothing at all
      {{-3, 2}, {9, 2}, {".....", ".....", "rrrrr", "....."}},  // clipped both ends
  };
  for (const Case& c : cases) {
    RasterCanvas canvas(5, 4);
    canvas.line(c.from, c.to, Pen{Red, 1});
    EXPECT_EQ(picture(canvas), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    EXPECT_EQ(canvas.currentPoint(), c.to);
  }
}

// The thin-line rule pixel by pixel: along the longer axis from the start up to, not including,
// the end; across it the exact coordinate rounded with halves toward smaller values.
std::vector<Point> ReferenceThinLine(Point from, Point to) {
  const long long dx = static_cast<long long>(to.x) - from.x;
  const long long dy = static_cast<long long>(to.y) - from.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  std::vector<Point> points;
  for (long long i = 0; i < steps; ++i) {
    const long long major = (xMajor ? from.x : from.y) + ((xMajor ? dx : dy) < 0 ? -i : i);
    // minor - start = ceil((2 * i * delta - steps) / (2 * steps))
    const long long numerator = 2 * i * (xMajor ? dy : dx) - steps;
    const long long denominator = 2 * steps;
    long long offset = numerator / denominator;
    if (numerator % denominator != 0 && numerator > 0) ++offset;
    const long long minor = (xMajor ? from.y : from.x) + offset;
    points.push_back(xMajor ? Point{static_cast<int>(major), static_cast<int>(minor)}
                            : Point{static_cast<int>(minor), static_cast<int>(major)});
  }
  return points;
}

TEST(RasterCanvas, ThinLinesFollowTheRoundingRuleOnAndAcrossTheEdges) {
  // Every line between points of a grid reaching three pixels past each edge of a 7 x 6 canvas:
  // lines wholly on it, clipped on the long axis, and leaving it across the short one.
  constexpr int Width = 7, Height = 6;
  for (int x0 = -3; x0 <= Width + 2; ++x0) {
    for (int y0 = -3; y0 <= Height + 2; ++y0) {
      for (int x1 = -3; x1 <= Width + 2; ++x1) {
        for (int y1 = -3; y1 <= Height + 2; ++y1) {
          RasterCanvas canvas(Width, Height);
          canvas.line({x0, y0}, {x1, y1}, Pen{Red, 1});
          std::vector<std::string> expected(Height, std::string(Width, '.'));
          for (const Point p : ReferenceThinLine({x0, y0}, {x1, y1})) {
            if (canvas.contains(p.x, p.y)) expected[p.y][p.x] = 'r';
          }
          ASSERT_EQ(picture(canvas), expected) << x0 << "," << y0 << " to " << x1 << "," << y1;
        }
      }
    }
  }
}

TEST(RasterCanvas, LinesContinueFromTheCurrentPoint) {
  RasterCanvas canvas(4, 3);
  canvas.moveTo({0, 0});
  canvas.lineTo({3, 0}, Pen{Red, 0});  // width 0 is the one-pixel pen
  canvas.lineTo({3, 2}, Pen{Blue, 1});
  EXPECT_EQ(picture(canvas), (std::vector<std::string>{"rrrb", "...b", "...."}));
}

TEST(RasterCanvas, WidePenDotsAreRound) {
  struct Case {
    int width;
    std::vector<std::string> expected;
  };
  // The dot is a line from (3, 3) to itself.
  const Case cases[] = {
      {2, {".......", ".......", "..rr...", "..rr...", ".......", ".......", "......."}},
      {3, {".......", ".......", "...r...", "..rrr..", "...r...", ".......", "......."}},
      {4, {".......", "..rr...", ".rrrr..", ".rrrr..", "..rr...", ".......", "......."}},
      {5, {".......", "..rrr..", ".rrrrr.", ".rrrrr.", ".rrrrr.", "..rrr..", "......."}},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas(7, 7);
    canvas.line({3, 3}, {3, 3}, Pen{Red, c.width});
    EXPECT_EQ(picture(canvas), c.expected) << "width " << c.width;
  }
}

TEST(RasterCanvas, WidePenLinesIncludeBothRoundEnds) {
  RasterCanvas canvas(8, 5);
  canvas.line({1, 2}, {5, 2}, Pen{Red, 3});
  EXPECT_EQ(picture(canvas), (std::vector<std::string>{
                                 "........",
                                 ".rrrrr..",
                                 "rrrrrrr.",
                                 ".rrrrr..",
                                 "........",
                             }));
  // A step to the diagonal neighbour is still about one dot.
  RasterCanvas flake(6, 6);
  flake.line({2, 2}, {3, 3}, Pen{Red, 2});
  EXPECT_EQ(picture(flake), (std::vector<std::string>{
                                "......",
                                ".rr...",
                                ".rrr..",
                                ".rrr..",
                                "......",
                                "......",
                            }));
}

// The frame is centred on the one-pixel outline and its corners are round.
TEST(RasterCanvas, WideRectangleFrameIsCentredOnTheOutline) {
  RasterCanvas canvas(7, 7);
  canvas.rectangle({1, 1, 6, 6}, Pen{Red, 3}, Blue);
  EXPECT_EQ(picture(canvas), (std::vector<std::string>{
                                 ".rrrrr.",
                                 "rrrrrrr",
                                 "rrrrrrr",
                                 "rrrbrrr",
                                 "rrrrrrr",
                                 "rrrrrrr",
                                 ".rrrrr.",
                             }));
}

TEST(RasterCanvas, FarAwayOrHugeInputIsHarmless) {
  RasterCanvas canvas(4, 4);
  canvas.line({-100000000, 1}, {100000000, 1}, Pen{Red, 1});  // visits only the visible steps
  canvas.line({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, Pen{Blue, 1});
  canvas.line({INT_MIN, 0}, {INT_MAX, 0}, Pen{Blue, INT_MAX});
  canvas.line({2, 3}, {2, 3}, Pen{Blue, INT_MAX});
  canvas.rectangle({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Pen{Red, INT_MAX}, Red);
  canvas.fillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Red);
  EXPECT_EQ(picture(canvas), (std::vector<std::string>{"rrrr", "rrrr", "rrrr", "rrrr"}));
  RasterCanvas empty(-3, 0);
  empty.setPixel(0, 0, Red);
  empty.line({0, 0}, {5, 5}, Pen{Red, 4});
  EXPECT_EQ(empty.width(), 0);
}

TEST(RasterCanvas, AScreenSizedCanvasStartsBlackAndKeepsEveryPixel) {
  // Large enough for the large-page storage where the system has it.
  RasterCanvas canvas(1920, 1081);
  EXPECT_EQ(canvas.pixels().size(), 1920u * 1081u);
  EXPECT_EQ(canvas.pixel(0, 0), Black);
  EXPECT_EQ(canvas.pixel(1919, 1080), Black);
  canvas.setPixel(1919, 1080, Red);
  canvas.setPixel(0, 0, Blue);
  EXPECT_EQ(canvas.pixel(1919, 1080), Red);
  EXPECT_EQ(canvas.pixel(0, 0), Blue);
  RasterCanvas copy(1920, 1081);
  copy.copyFrom(canvas);
  EXPECT_EQ(copy.pixels(), canvas.pixels());
}

TEST(RasterCanvas, CopyTakesTheSourceFromTheOrigin) {
  RasterCanvas source(3, 2);
  source.fillRect({0, 0, 3, 2}, Red);
  source.setPixel(2, 1, Blue);

  RasterCanvas larger(4, 3);
  larger.copyFrom(source);
  EXPECT_EQ(picture(larger), (std::vector<std::string>{"rrr.", "rrb.", "...."}));

  RasterCanvas smaller(2, 1);
  smaller.copyFrom(source);
  EXPECT_EQ(picture(smaller), (std::vector<std::string>{"rr"}));
}

// A canvas noting its changes must cover every pixel a drawing call writes: a pixel left out
// would keep a stale colour in the frames that copy only the noted areas.
TEST(RasterCanvas, NotedChangesCoverEveryPixelWritten) {
  using Draw = void (*)(RasterCanvas&);
  const struct {
    const char* name;
    Draw draw;
  } cases[] = {
      {"pixel", [](RasterCanvas& c) { c.setPixel(5, 6, Red); }},
      {"pixel outside", [](RasterCanvas& c) { c.setPixel(-1, 6, Red); }},
      {"fill partly outside",
       [](RasterCanvas& c) {
         c.fillRect({-4, 10, 7, 40}, Red);
       }},
      {"thin rectangle",
       [](RasterCanvas& c) {
         c.rectangle({20, 3, 9, 12}, {Red, 1}, Blue);
       }},
      {"wide rectangle",
       [](RasterCanvas& c) {
         c.rectangle({8, 8, 20, 18}, {Red, 5}, Blue);
       }},
      {"thin lines every way",
       [](RasterCanvas& c) {
         for (const Point to : {Point{25, 3}, Point{3, 25}, Point{0, 0}, Point{29, 29}, Point{14, 0}, Point{0, 21}}) {
           c.line({14, 14}, to, {Red, 1});
         }
       }},
      {"thin lines off the canvas",
       [](RasterCanvas& c) {
         c.line({-10, -3}, {40, 12}, {Red, 1});
         c.line({31, 5}, {-2, 28}, {Blue, 0});
       }},
      {"wide lines and dots",
       [](RasterCanvas& c) {
         c.line({3, 3}, {20, 9}, {Red, 4});
         c.line({26, 2}, {21, 27}, {Blue, 7});
         c.line({10, 25}, {10, 25}, {Red, 6});
         c.line({0, 29}, {29, 29}, {Blue, 3});
       }},
      {"lines from the current point",
       [](RasterCanvas& c) {
         c.moveTo({2, 27});
         c.lineTo({27, 27}, {Red, 1});
         c.lineTo({27, 2}, {Blue, 2});
       }},
      {"areas copied",
       [](RasterCanvas& c) {
         RasterCanvas other(12, 9);
         other.fillRect({0, 0, 12, 9}, Red);
         const Rect areas[] = {{1, 1, 4, 3}, {-5, 6, 30, 8}, {9, 2, 12, 40}};
         c.copyAreasFrom(other, areas);
       }},
  };
  for (const auto& test : cases) {
    RasterCanvas canvas(30, 30);
    canvas.fillRect({0, 0, 30, 30}, Colour{9, 9, 9});
    const RasterCanvas::Pixels before = canvas.pixels();
    savers::ChangedAreas noted;
    canvas.noteChangesIn(&noted);
    test.draw(canvas);
    canvas.noteChangesIn(nullptr);
    ASSERT_FALSE(noted.whole()) << test.name;
    for (const Rect& area : noted.rects()) {
      EXPECT_TRUE(area.left >= 0 && area.top >= 0 && area.right <= 30 && area.bottom <= 30) << test.name;
    }
    int written = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 30; ++x) {
        if (canvas.pixel(x, y) == before[static_cast<std::size_t>(y) * 30 + x]) continue;
        ++written;
        bool covered = false;
        for (const Rect& area : noted.rects()) covered = covered || area.contains(x, y);
        EXPECT_TRUE(covered) << test.name << ": (" << x << ", " << y << ") was written but not noted";
      }
    }
    EXPECT_EQ(written == 0, noted.rects().empty()) << test.name;
  }
}

TEST(ChangedAreas, MergesNeighboursAndGivesUpPastItsLimit) {
  savers::ChangedAreas areas;
  areas.note({0, 0, 2, 2});
  areas.note({2, 1, 4, 5});      // touches the one before: one box
  areas.note({10, 10, 10, 20});  // empty
  areas.note({8, 8, 9, 9});      // apart
  ASSERT_EQ(areas.rects().size(), 2u);
  EXPECT_EQ(areas.rects()[0], (Rect{0, 0, 4, 5}));
  EXPECT_EQ(areas.coveredPixels(), 21);
  EXPECT_EQ(areas.coveredRows(), 6);
  EXPECT_FALSE(areas.whole());

  areas.limitCost(areas.copyCost() + 130);
  areas.note({20, 20, 21, 21});  // one more short row still fits
  EXPECT_FALSE(areas.whole());
  areas.note({30, 30, 31, 31});
  EXPECT_TRUE(areas.whole());
  areas.clear();
  EXPECT_FALSE(areas.whole());
  EXPECT_TRUE(areas.rects().empty());
}

// Copying only the changed areas to a canvas that holds the last copy gives what a whole copy
// gives; from another canvas, after drawing on the copy, or with the list given up, everything
// is copied.
TEST(RasterCanvas, CopyChangedFromCopiesOnlyWhatChangedSinceTheLastCopy) {
  // Large enough for a piecewise copy to be the cheaper one.
  RasterCanvas frame(200, 100);
  RasterCanvas window(200, 100);
  window.copyFrom(frame);

  savers::ChangedAreas changed;
  frame.noteChangesIn(&changed);
  frame.fillRect({1, 1, 3, 2}, Red);
  frame.noteChangesIn(nullptr);
  frame.setPixel(150, 90, Blue);  // not noted: a piecewise copy leaves it out
  window.copyChangedFrom(frame, changed);
  EXPECT_EQ(window.pixel(1, 1), Red);
  EXPECT_EQ(window.pixel(2, 1), Red);
  EXPECT_EQ(window.pixel(150, 90), Black);

  RasterCanvas other(200, 100);
  other.fillRect({0, 0, 200, 100}, Blue);
  window.copyChangedFrom(other, changed);  // not the canvas copied last: all of it
  EXPECT_EQ(window.pixels(), other.pixels());

  window.copyFrom(frame);
  window.setPixel(5, 5, Blue);  // drawn on since: the window no longer holds that copy
  changed.clear();
  window.copyChangedFrom(frame, changed);
  EXPECT_EQ(window.pixels(), frame.pixels());

  frame.fillRect({0, 0, 200, 100}, Red);
  changed.noteWhole();
  window.copyChangedFrom(frame, changed);
  EXPECT_EQ(window.pixels(), frame.pixels());
}

}  // namespace
