#include "savers/common/raster_canvas.h"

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
    canvas.fillRect({4, 0, 4, 4}, Blue);   // empty: right == left
    canvas.fillRect({3, 3, 2, 4}, Blue);   // empty: right < left, not put in order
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
        {{1, 1}, {1, 1}, {".....", ".....", ".....", "....."}},  // nothing at all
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

}  // namespace
