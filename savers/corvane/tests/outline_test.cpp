/*
 * Checks how outline text made of *SHAPE_ keywords becomes pen records. A table of short texts
 * runs through loadOutline, and records() flattens each path into pen and x pairs for comparison
 * with an expected list. Separate tests cover what the table leaves out: y and z, text too long
 * for the path, and the built-in outline.
 */
#include "core/outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_outline.h"
#include "scene_fixture.h"

namespace corvane {
namespace {

struct Expected {
  Pen pen;
  float x;
};

// pathLength counts the records before the end record, so the loop's <= takes the end record in as
// well. The PathCapacity bound keeps the copy inside the array even if the length came back too
// large.
std::vector<Expected> records(const OutlinePath& path) {
  std::vector<Expected> out;
  for (int i = 0; i <= pathLength(path) && i < PathCapacity; ++i) {
    const PathPoint& p = path.records[static_cast<std::size_t>(i)];
    out.push_back({p.pen, p.position.x});
  }
  return out;
}

// Compares x exactly and ignores y and z, so the inputs use values a float holds exactly, such as
// 1.5.
bool operator==(const Expected& a, const Expected& b) { return a.pen == b.pen && a.x == b.x; }

void PrintTo(const Expected& e, std::ostream* os) { *os << "{pen " << static_cast<int>(e.pen) << ", x " << e.x << "}"; }

constexpr Pen Up = Pen::PenUp;
constexpr Pen Down = Pen::PenDown;
constexpr Pen End = Pen::PathEnd;

struct OutlineCase {
  const char* name;
  std::string text;
  std::vector<Expected> expected;
};

// Each vertex is a keyword, an index, then x, y and z; x runs 1, 2, 3 so that a record shows which
// vertex it came from. The leading space is needed because the first character of a text is
// skipped, and the missing brace lets each case choose its own ending.
const std::string Three = " *SHAPE_VERTEX_KNOT 0 1 0 0 *SHAPE_VERTEX_KNOT 1 2 0 0 *SHAPE_VERTEX_KNOT 2 3 0 0";
// An ended line gives a pen-up at its first vertex, a pen-down at each vertex and a pen-up at the
// last: 1 + 3 + 1 records, then the end record, 6 in all.
const std::vector<Expected> OpenThree{{Up, 1}, {Down, 1}, {Down, 2}, {Down, 3}, {Up, 3}, {End, 3}};
// Closing adds a pen-down back at the first vertex, yet the final pen-up still stands at the last
// vertex, x 3 and not 1.
const std::vector<Expected> ClosedThree{{Up, 1}, {Down, 1}, {Down, 2}, {Down, 3}, {Down, 1}, {Up, 3}, {End, 3}};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class OutlineText : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineText, GivesRecords) {
  OutlinePath path;
  loadOutline(GetParam().text, path);
  EXPECT_EQ(records(path), GetParam().expected);
}

// A line ends at a brace that stands alone, once a vertex has been read; without one there is no
// closing pen-up and the end record follows the last pen-down. In the case with two lines, the
// first brace gives Up 1, then the new line starts with Up 5 and Down 5. The names become test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineText,
    ::testing::Values(
        OutlineCase{"OpenLine", " *SHAPE_LINE 0 {" + Three + " }", OpenThree},
        OutlineCase{"ClosedLine", " *SHAPE_LINE 0 { *SHAPE_CLOSED" + Three + " }", ClosedThree},
        OutlineCase{"ClosedBetweenLinesAppliesToTheNext",
                    " *SHAPE_LINECOUNT 1 *SHAPE_CLOSED *SHAPE_LINE 0 {" + Three + " }", ClosedThree},
        // The first token is read before the scan starts and only a vertex keyword counts there.
        OutlineCase{"ClosedAsTheFirstTokenIsNotSeen", " *SHAPE_CLOSED *SHAPE_LINE 0 {" + Three + " }", OpenThree},
        OutlineCase{"ClosedAfterTheFirstVertex",
                    " *SHAPE_VERTEX_KNOT 0 1 0 0 *SHAPE_CLOSED *SHAPE_VERTEX_KNOT 1 2 0 0 *SHAPE_VERTEX_KNOT 2 3 0 0 }",
                    ClosedThree},
        OutlineCase{"InterpVertices",
                    " *SHAPE_VERTEX_INTERP 0 1 0 0 *SHAPE_VERTEX_INTERP 1 2 0 0 *SHAPE_VERTEX_INTERP 2 3 0 0 }",
                    OpenThree},
        OutlineCase{"BraceBeforeTheFirstVertexIsNoLineEnd", " { } }" + Three + " }", OpenThree},
        OutlineCase{
            "BraceJoinedToTextIsNoLineEnd", Three + " }} x}", {{Up, 1}, {Down, 1}, {Down, 2}, {Down, 3}, {End, 3}}},
        OutlineCase{"IndexesOutOfOrderKeepTextOrder",
                    " *SHAPE_VERTEX_KNOT 2 1 0 0 *SHAPE_VERTEX_KNOT 0 2 0 0 *SHAPE_VERTEX_KNOT 1 3 0 0 }", OpenThree},
        OutlineCase{"EndsOnAVertexZ", Three, {{Up, 1}, {Down, 1}, {Down, 2}, {Down, 3}, {End, 3}}},
        OutlineCase{"TwoLinesMoveWithPenUp",
                    " *SHAPE_VERTEX_KNOT 0 1 0 0 } *SHAPE_VERTEX_KNOT 0 5 0 0 }",
                    {{Up, 1}, {Down, 1}, {Up, 1}, {Up, 5}, {Down, 5}, {Up, 5}, {End, 5}}},
        OutlineCase{"KeywordAsZStartsTheNextVertex",
                    " *SHAPE_VERTEX_KNOT 0 1 0 *SHAPE_VERTEX_KNOT 0 2 0 0 }",
                    {{Up, 1}, {Down, 1}, {Down, 2}, {Up, 2}, {End, 2}}},
        OutlineCase{"MissingNumbersReadAsZero", " *SHAPE_VERTEX_KNOT 0 1.5", {{Up, 1.5f}, {Down, 1.5f}, {End, 1.5f}}},
        OutlineCase{
            "UnparsableNumbersReadAsZero", " *SHAPE_VERTEX_KNOT 0 abc 0 0 }", {{Up, 0}, {Down, 0}, {Up, 0}, {End, 0}}},
        OutlineCase{"FirstCharacterIsNeverRead",
                    "*SHAPE_VERTEX_KNOT 0 1 0 0 *SHAPE_VERTEX_KNOT 0 2 0 0 }",
                    {{Up, 2}, {Down, 2}, {Up, 2}, {End, 2}}},
        OutlineCase{"NoVertex", " *SHAPE_LINECOUNT 1 *SHAPE_LINE 0 { }", {{End, 0}}},
        OutlineCase{"Empty", "", {{End, 0}}},
        OutlineCase{"KeywordWithNothingAfterIt", " *SHAPE_VERTEX_KNOT", {{End, 0}}}),
    testing::CaseName());

TEST(Outline, ReadsAllThreeCoordinates) {
  OutlinePath path;
  loadOutline(" *SHAPE_VERTEX_KNOT 0 -1.2500 2.5 3e1 }", path);
  EXPECT_EQ(path.records[0].position, (Vec3{-1.25f, 2.5f, 30.0f}));
}

TEST(Outline, TextBeyondTheCapacityKeepsItsFirstRecordsAndEnds) {
  std::string text;
  // One line of 1200 vertices needs 1203 records with its end record. That has to exceed
  // PathCapacity for the text to be cut, so a larger capacity calls for a larger count here.
  for (int i = 0; i < 1200; ++i) text += " *SHAPE_VERTEX_KNOT " + std::to_string(i) + " " + std::to_string(i) + " 0 0";
  text += " }";
  OutlinePath path;
  loadOutline(text, path);
  ASSERT_EQ(pathLength(path), PathCapacity - 1);
  const PathPoint& end = path.records[PathCapacity - 1];
  EXPECT_EQ(end.pen, Pen::PathEnd);
  EXPECT_EQ(end.position, path.records[PathCapacity - 2].position);
}

TEST(Outline, BuiltInOutlineIs22ClosedLinesOf230VerticesInsideItsBox) {
  OutlinePath path;
  loadOutline(builtInOutlineText(), path);
  // Stops the test on a mismatch, since the loop below reads a fixed 296 records.
  ASSERT_EQ(pathLength(path), 296);  // and the end record: 297

  int penUps = 0;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = 0; i < 296; ++i) {
    const PathPoint& p = path.records[static_cast<std::size_t>(i)];
    penUps += p.pen == Pen::PenUp;
    EXPECT_EQ(p.position.z, 0.0f);
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minY = std::min(minY, p.position.y);
    maxY = std::max(maxY, p.position.y);
  }
  // Each line opens and closes with a pen-up record; each closed line of k vertices
  // gives k + 3 records, so 22 lines give 230 + 66.
  EXPECT_EQ(penUps, 2 * 22);
  EXPECT_NEAR(minX, -135.2f, 0.05f);
  EXPECT_NEAR(maxX, 160.2f, 0.05f);
  EXPECT_NEAR(minY, -9.3f, 0.05f);
  EXPECT_NEAR(maxY, 18.6f, 0.05f);
}

}  // namespace
}  // namespace corvane
