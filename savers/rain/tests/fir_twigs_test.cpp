/*
 * Checks how fir twigs grow, with a small raster canvas to paint on and a surface map to mark. A
 * twig has one growing segment and a queue of branches waiting their turn; the tests call single
 * growth steps on hand-built segments, or UpdateTwig for whole frames, and the last ones run twigs
 * inside a scene. Many expected values come from seeding the generator, making the same draws in
 * the same order as the tested code, and seeding it again before the real call. Adding, dropping
 * or reordering a draw in the growth code therefore breaks these tests even if the twigs still
 * look right.
 */
#include "fir_twigs.h"
#include "listed_windows.h"
#include "memory_registry.h"
#include "rain_random.h"
#include "rain_scene.h"
#include "raster_canvas.h"
#include "raster_frames.h"
#include "runtime_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace rain {
namespace {

// Twig sizes follow from the width: with 200 columns a new stem is 25 to 75 pixels long and its
// branch spacing starts at 200 / 24 = 8.
constexpr int W = 200;
constexpr int H = 150;
constexpr savers::Rect Area{0, 0, W, H - 1};  // the update rectangle: the last row is left out
constexpr int AreaH = H - 1;

// Twigs are painted into the snapshot, not into the back buffer, so the tests look for their
// pixels there.
struct Field {
  SurfaceMap map{W, H};
  savers::RasterCanvas backBuffer{W, H};
  savers::RasterCanvas snapshot{W, H};

  void frame(FirTwig& twig) { UpdateTwig(twig, backBuffer, Area, map, snapshot); }
  // Counts over the whole map, including the last row that Area leaves out, so a mark made outside
  // the rectangle is noticed.
  long count(std::int32_t code) const { return std::count(map.cells().begin(), map.cells().end(), code); }
};

// The number the generator gives after `draws` numbers from `seed`: a test's draws are checked by
// where the sequence stands. It reseeds, so take the number to compare first.
int NextAfter(std::uint32_t seed, int draws) {
  runtime::srand(seed);
  for (int i = 0; i < draws; ++i) runtime::rand();
  return runtime::rand();
}

// B is the tip and C the step added to it. Branch spacing is measured from A, needle spacing from
// D and the thinning towards the end from E. With these four points together nothing has grown
// yet, and neither a branch nor a needle is due until the tip moves.
std::unique_ptr<TwigSegment> Segment(Vec2 at, Vec2 step, int remaining) {
  auto g = std::make_unique<TwigSegment>();
  g->A = g->B = g->D = g->E = at;
  g->C = step;
  g->remaining = g->totalLength = remaining;
  // A new stem also starts with -1. Tests that want no branches set 0 instead.
  g->branchBudget = -1;
  g->branchSpacing = 10;
  g->needleSize = 10;
  return g;
}

// Draws no random numbers, so a test's sequence begins with the function it calls.
FirTwig Growing(std::unique_ptr<TwigSegment> segment) {
  FirTwig twig;
  twig.current = std::move(segment);
  twig.alive = true;
  return twig;
}

// Stems add one shade to 150, 100 and 50, so the order red, green, blue tells them apart whatever
// the exact shade drawn.
bool IsBrown(savers::Colour c) { return c.r > c.g && c.g > c.b && c.r >= 100; }
// Needles vary in green alone, and the lower bound of 40 keeps black pixels out.
bool IsGreen(savers::Colour c) { return c.r == 0 && c.b == 0 && c.g >= 40; }

TEST(FirTwig, ANewRecordDrawsItsTintAndNothingElse) {
  runtime::srand(31);
  const int tint = scaledRand(50) - 25;
  runtime::srand(31);
  const FirTwig twig = NewFirTwig();
  EXPECT_EQ(twig.tint, tint);
  const int drawnNext = runtime::rand();
  EXPECT_EQ(drawnNext, NextAfter(31, 1));
  EXPECT_FALSE(twig.alive);
  EXPECT_FALSE(twig.needlePhase);
  EXPECT_FALSE(twig.current);
  EXPECT_TRUE(twig.pending.empty());
  EXPECT_DOUBLE_EQ(twig.period, 2 * std::numbers::pi);
}

// The draws replayed in their order: tip row, tip column, angle, length, edge, spacing.
TEST(StartTwig, DrawsInTheWrittenOrderForEachEdge) {
  // Seeds are tried until each of the three edges has come up, at most 199 of them.
  bool seen[3] = {};
  for (std::uint32_t seed = 1; seed < 200 && !(seen[0] && seen[1] && seen[2]); ++seed) {
    runtime::srand(seed);
    // The product is formed in integers and then scaled as a float. The comparisons below are
    // exact, so the rounding has to match StartTwig's.
    const float y = static_cast<float>(runtime::rand() * AreaH) * (1.0f / 32767);
    const float x = static_cast<float>(runtime::rand() * W) * (1.0f / 32767);
    const double period = 2 * std::numbers::pi;
    // Evenly spread over an eighth of a turn to either side: a draw of 0 gives -45 degrees and
    // 32767 gives +45.
    const auto theta = static_cast<float>(runtime::rand() * period * (0.25 / 32767) - period * 0.125);
    const int remaining = runtime::rand() * (W / 4) / 32767 + W / 8;
    const int u = runtime::rand() * 1000 / 32767;
    // The absolute value means the spread can only widen the spacing, never take it below W / 24.
    const int spacing = W / 24 + static_cast<int>(std::fabs(spreadRand(100, 10)));
    const int next = runtime::rand();

    // The same seed again: StartTwig must now make the draws that were just replayed.
    runtime::srand(seed);
    FirTwig twig;
    twig.pending.push_back(Segment({1, 1}, {1, 0}, 9));  // whatever the slot held goes
    twig.needlePhase = true;
    StartTwig(twig, Area);
    // Equal only if StartTwig made exactly as many draws as the replay.
    EXPECT_EQ(runtime::rand(), next) << seed;

    ASSERT_TRUE(twig.current);
    EXPECT_TRUE(twig.alive);
    EXPECT_FALSE(twig.needlePhase);
    EXPECT_TRUE(twig.pending.empty());
    const TwigSegment& g = *twig.current;
    // Computed in double and only then narrowed, again so that the exact comparisons hold.
    const float c = static_cast<float>(std::cos(static_cast<double>(theta)));
    const float s = static_cast<float>(std::sin(static_cast<double>(theta)));
    // A quarter of the draws start at the right edge, a quarter at the left and the other half at
    // the bottom.
    const int edge = u < 250 ? 0 : u < 500 ? 1 : 2;
    seen[edge] = true;
    // The random point gives the place along the edge: its row for the two sides, its column for
    // the bottom.
    const Vec2 tips[3] = {{static_cast<float>(W), y}, {0, y}, {x, static_cast<float>(AreaH)}};
    // Steps are one pixel long. Since theta stays within 45 degrees, c is at least about 0.7, so a
    // twig always heads inwards: leftwards, rightwards or up.
    const Vec2 steps[3] = {{-c, s}, {c, s}, {s, -c}};
    const std::int32_t codes[3] = {CELL_STEM, CELL_STEM, CELL_BRANCH};
    EXPECT_EQ(g.B.x, tips[edge].x) << seed;
    EXPECT_EQ(g.B.y, tips[edge].y) << seed;
    EXPECT_EQ(g.C.x, steps[edge].x) << seed;
    EXPECT_EQ(g.C.y, steps[edge].y) << seed;
    EXPECT_EQ(g.cellCode, codes[edge]);
    EXPECT_EQ(g.D.x, x);  // the random point, so the first step lays needles
    EXPECT_EQ(g.D.y, y);
    EXPECT_EQ(g.A.x, g.B.x);
    EXPECT_EQ(g.A.y, g.B.y);
    EXPECT_EQ(g.E.x, g.B.x);
    EXPECT_EQ(g.E.y, g.B.y);
    EXPECT_EQ(g.remaining, remaining);
    EXPECT_EQ(g.totalLength, remaining);
    EXPECT_EQ(g.branchSpacing, spacing);
    EXPECT_EQ(g.needleSize, spacing);
    EXPECT_EQ(g.branchBudget, -1);
    EXPECT_GE(std::fabs(theta), 0.0f);
    // The small allowance covers the narrowing of theta to float.
    EXPECT_LE(std::fabs(theta), static_cast<float>(std::numbers::pi / 4) + 1e-6f);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(UpdateTwig, AStemFromTheRightEdgeDrawsItsFirstPixelAtTheLastColumn) {
  int rightEdgeStarts = 0;
  for (std::uint32_t seed = 1; seed < 100 && rightEdgeStarts < 5; ++seed) {
    runtime::srand(seed);
    Field field;
    FirTwig twig;
    StartTwig(twig, Area);
    // Column W is one past the map. The pixel painted is the tip plus one step, and that step goes
    // left by 0.7 to 1, so it falls between 199 and 199.3, in column W - 1.
    if (twig.current->B.x != static_cast<float>(W)) continue;
    ++rightEdgeStarts;
    // Worked out before the frame, which may change the segment.
    const int row = static_cast<int>(twig.current->B.y + twig.current->C.y);
    const float lastPair = twig.current->D.x;
    field.frame(twig);
    EXPECT_EQ(field.map.at(W - 1, row), CELL_STEM) << seed;
    EXPECT_EQ(field.count(CELL_STEM), 1) << seed;
    EXPECT_TRUE(IsBrown(field.snapshot.pixel(W - 1, row))) << seed;
    // The first step lays a needle pair at the edge, unless the random point the pair is
    // measured from lay within a few pixels of it: the tip has not moved.
    if (W - lastPair > 8) {
      EXPECT_TRUE(twig.needlePhase);
      EXPECT_EQ(twig.current->B.x, static_cast<float>(W));
    }
  }
  EXPECT_EQ(rightEdgeStarts, 5);
}

TEST(GrowDraw, PaintsTheNextPixelAndMarksItWithTheSegmentsCode) {
  struct Case {
    Vec2 tip, step;
    std::int32_t code;
    savers::Point expected;
  };
  const float d = static_cast<float>(std::sqrt(0.5));
  // The pixel is the tip plus one step, cut to whole numbers. From (200, 40.5) the step of 0.707
  // leads to (199.29, 41.21), so (199, 41); from (0, 70) it leads to (0.707, 69.29), so (0, 69).
  const Case cases[] = {
      {{static_cast<float>(W), 40.5f}, {-d, d}, CELL_STEM, {W - 1, 41}},              // from the right, 45 deg down
      {{0, 70}, {d, -d}, CELL_STEM, {0, 69}},                                         // from the left, 45 deg up
      {{100.3f, static_cast<float>(AreaH)}, {0, -1}, CELL_BRANCH, {100, AreaH - 1}},  // up from the bottom
  };
  for (const Case& c : cases) {
    runtime::srand(3);
    // The twig's tint of 7 and one random part make up a single shade that is added to each of the
    // three channels.
    const int shade = 7 + scaledRand(40) - 20;
    const savers::Colour brown{static_cast<std::uint8_t>(150 + shade), static_cast<std::uint8_t>(100 + shade),
                               static_cast<std::uint8_t>(50 + shade)};
    runtime::srand(3);
    Field field;
    FirTwig twig = Growing(Segment(c.tip, c.step, 50));
    twig.tint = 7;
    twig.current->cellCode = c.code;
    GrowDraw(twig, Area, field.map, field.snapshot);
    EXPECT_EQ(field.map.at(c.expected.x, c.expected.y), c.code);
    EXPECT_EQ(field.count(c.code), 1);
    EXPECT_EQ(field.snapshot.pixel(c.expected.x, c.expected.y), brown);
    EXPECT_TRUE(twig.alive);
    EXPECT_TRUE(twig.current);
    const int drawnNext = runtime::rand();
    EXPECT_EQ(drawnNext, NextAfter(3, 1));  // the shade only
  }
}

// A segment ends where its next pixel leaves the update rectangle (whose bottom is one row above
// the screen's); the queued branches then take over first in first out, and the slot empties
// after the last.
TEST(GrowDraw, ASegmentLeavingTheRectangleHandsOverToTheFirstPending) {
  runtime::srand(5);
  Field field;
  FirTwig twig = Growing(Segment({50, static_cast<float>(AreaH - 1)}, {0, 1}, 50));
  // The raw pointers only serve to recognise the segments. Ownership moves from the queue to
  // current, but the segment itself stays at its address.
  TwigSegment* first = twig.pending.emplace_back(Segment({-1, 10}, {-1, 0}, 50)).get();
  TwigSegment* second = twig.pending.emplace_back(Segment({W - 0.5f, 10}, {1, 0}, 50)).get();  // to column W

  // One call makes one hand-over at most. The first queued segment would leave the rectangle as
  // well, yet it is still current afterwards and only goes with the next call.
  GrowDraw(twig, Area, field.map, field.snapshot);  // to row AreaH: the screen's last row
  EXPECT_EQ(field.count(CELL_STEM), 0);
  EXPECT_EQ(twig.current.get(), first);
  ASSERT_EQ(twig.pending.size(), 1u);
  GrowDraw(twig, Area, field.map, field.snapshot);
  EXPECT_EQ(twig.current.get(), second);
  EXPECT_TRUE(twig.pending.empty());
  EXPECT_TRUE(twig.alive);
  GrowDraw(twig, Area, field.map, field.snapshot);
  EXPECT_FALSE(twig.current);
  EXPECT_FALSE(twig.alive);
  EXPECT_EQ(field.count(CELL_STEM), 0);
}

TEST(GrowStep, ASegmentThatUsedUpItsLengthHandsOverFirstInFirstOut) {
  runtime::srand(8);
  FirTwig twig = Growing(Segment({50, 50}, {1, 0}, 3));
  // No branches, so the queue holds just the two segments added here.
  twig.current->branchBudget = 0;
  TwigSegment* first = twig.pending.emplace_back(Segment({10, 10}, {0, 1}, 2)).get();
  TwigSegment* second = twig.pending.emplace_back(Segment({20, 10}, {0, 1}, 2)).get();
  for (TwigSegment* s : {first, second}) s->branchBudget = 0;

  // A distance equal to the length still counts as inside, so a segment of 3 takes four steps to
  // run out and the queued ones of 2 take three each.
  for (int step = 0; step < 3; ++step) GrowStep(twig);  // 51, 52, 53: still within 3
  EXPECT_EQ(twig.current->B.x, 53.0f);
  GrowStep(twig);  // 54 is beyond
  EXPECT_EQ(twig.current.get(), first);
  EXPECT_EQ(twig.pending.front().get(), second);
  for (int step = 0; step < 3; ++step) GrowStep(twig);
  EXPECT_EQ(twig.current.get(), second);
  EXPECT_TRUE(twig.pending.empty());
  for (int step = 0; step < 3; ++step) GrowStep(twig);
  EXPECT_FALSE(twig.current);
  EXPECT_FALSE(twig.alive);
  EXPECT_FALSE(twig.needlePhase);  // no needle was due: every tip stood on its last start
}

TEST(GrowStep, StopsForANeedlePairOnceTheTipIsFarEnoughFromTheLastOne) {
  // u + 6 lies between 4 and 8: at 9 pixels a pair is always due, at 3 never.
  for (const float gap : {3.0f, 9.0f}) {
    runtime::srand(12);
    FirTwig twig = Growing(Segment({50, 50}, {1, 0}, 100));
    twig.current->branchBudget = 0;
    // Only the tip is moved. D stays at 50, so the gap is the distance to the last needle pair.
    twig.current->B = {50 + gap, 50};
    GrowStep(twig);
    EXPECT_EQ(twig.needlePhase, gap > 8) << gap;
    // A call that stops for needles does not move the tip: with a gap of 9, B stays at 59 and D
    // catches up with it. With a gap of 3, B goes from 53 to 54 and D stays at 50.
    EXPECT_EQ(twig.current->B.x, gap > 8 ? 50 + gap : 51 + gap) << gap;
    EXPECT_EQ(twig.current->D.x, gap > 8 ? 50 + gap : 50) << gap;
  }
}

TEST(GrowStep, BranchesOnceTheTipHasGrownTheSpacingFromA) {
  runtime::srand(21);
  FirTwig twig = Growing(Segment({50, 50}, {1, 0}, 100));
  // Small enough to be reached in four steps, after which 96 pixels are left, plenty for a pair.
  twig.current->branchSpacing = 4;
  for (int step = 0; step < 3; ++step) {
    twig.current->D = twig.current->B;  // no needles in between
    GrowStep(twig);
  }
  EXPECT_TRUE(twig.pending.empty());
  twig.current->D = twig.current->B;
  GrowStep(twig);  // 4 from A
  EXPECT_EQ(twig.pending.size(), 2u);
  // The count starts again at the tip: A moves from 50 to 54, the 4 pixels grown come off the 100,
  // and the budget goes from -1 to -2.
  EXPECT_EQ(twig.current->A.x, 54.0f);
  EXPECT_EQ(twig.current->remaining, 96);
  EXPECT_EQ(twig.current->branchBudget, -2);
}

TEST(Branch, QueuesTwoBranchesFromTheTipInTheWrittenOrder) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const double period = 2 * std::numbers::pi;
    // A slanted direction, so that mixing up x and y or turning the wrong way would show.
    const Vec2 step = rotate({1, 0}, 0.3);
    auto stem = Segment({20, 30}, step, 120);
    stem->B = stem->A + 30.0f * step;
    stem->branchSpacing = 17;
    // Copied, because the segment is about to be moved into the twig.
    const Vec2 tip = stem->B;
    // Cut to whole pixels as in Branch. Rounding may make it 29 instead of 30, but the share is 45
    // either way.
    const int grown = static_cast<int>(dist(stem->A, stem->B));
    const int share = (120 - grown) / 2;

    runtime::srand(seed);
    // Both angles are drawn first, then both starting offsets, then the two lengths.
    const float a1 = spreadRand(2, static_cast<float>(period));
    const float a2 = spreadRand(2, static_cast<float>(period));
    const float k1 = spreadRand(100, 5);
    const float k2 = spreadRand(100, 5);
    const int r1 = share + static_cast<int>(spreadRand(20, static_cast<float>(share)));
    // The spread of the second length depends on the first, so the two cannot be computed in the
    // other order.
    const int r2 = share + static_cast<int>(spreadRand(20, static_cast<float>(r1)));  // s1's new length
    const int next = runtime::rand();

    runtime::srand(seed);
    FirTwig twig = Growing(std::move(stem));
    Branch(twig);
    EXPECT_EQ(runtime::rand(), next);
    ASSERT_EQ(twig.pending.size(), 2u);
    // The queue is first in, first out, so s2 will grow before s1.
    const TwigSegment& s2 = *twig.pending[0];  // queued first
    const TwigSegment& s1 = *twig.pending[1];
    // 0.2 of a turn is 72 degrees: the two branches leave at about that angle on opposite sides of
    // the stem, each shifted by its own random amount.
    const Vec2 c1 = rotate(step, -(0.2 * period + a1));
    const Vec2 c2 = rotate(step, -(a2 - 0.2 * period));
    const Vec2 b1 = tip + k1 * step;
    const Vec2 b2 = tip + k2 * step;
    EXPECT_EQ(s1.C.x, c1.x);
    EXPECT_EQ(s1.C.y, c1.y);
    EXPECT_EQ(s2.C.x, c2.x);
    EXPECT_EQ(s2.C.y, c2.y);
    EXPECT_EQ(s1.B.x, b1.x);
    EXPECT_EQ(s1.B.y, b1.y);
    EXPECT_EQ(s2.B.x, b2.x);
    EXPECT_EQ(s2.B.y, b2.y);
    for (const TwigSegment* s : {&s1, &s2}) {
      EXPECT_EQ(s->A.x, b1.x);  // both measure from the first one's start
      EXPECT_EQ(s->A.y, b1.y);
      EXPECT_EQ(s->E.x, tip.x);
      EXPECT_EQ(s->E.y, tip.y);
      // A budget of 0 together with NoBranchSpacing marks a branch that does not branch again.
      EXPECT_EQ(s->branchBudget, 0);
      EXPECT_EQ(s->branchSpacing, NoBranchSpacing);
      // Taken from the stem's branch spacing of 17, not from its needle size, which Segment set to
      // 10.
      EXPECT_EQ(s->needleSize, 17);
      EXPECT_EQ(s->cellCode, CELL_BRANCH);
      EXPECT_EQ(s->totalLength, s->remaining);
    }
    EXPECT_EQ(s1.remaining, r1) << seed;
    EXPECT_EQ(s2.remaining, r2) << seed;

    const TwigSegment& p = *twig.current;
    // The stem goes on growing from the tip with its length reduced by what it has grown.
    EXPECT_EQ(p.remaining, 120 - grown);
    EXPECT_EQ(p.A.x, tip.x);
    EXPECT_EQ(p.A.y, tip.y);
    EXPECT_EQ(p.branchBudget, -2);
  }
}

// What is left after the distance grown, halved, must be at least 5 for a branch pair.
TEST(Branch, AHalvedRemainderBelowFiveLaysNoBranchAndDrawsNothing) {
  struct Case {
    int remaining;
    float grown;
    bool branches;
  };
  // Both steps work in whole numbers. 20 - 11 = 9 halves to 4, too short, while 10.9 is cut to 10
  // and leaves 10, which halves to exactly 5. Likewise a remainder of 9 gives 4 and a remainder of
  // 10 gives 5.
  const Case cases[] = {{20, 11.0f, false}, {20, 10.9f, true}, {20, 10.0f, true},
                        {9, 0.0f, false},   {10, 0.0f, true},  {5, 3.0f, false}};
  for (const Case& c : cases) {
    runtime::srand(77);
    FirTwig twig = Growing(Segment({10, 10}, {1, 0}, c.remaining));
    twig.current->B = {10 + c.grown, 10};
    Branch(twig);
    EXPECT_EQ(twig.pending.size(), c.branches ? 2u : 0u) << c.remaining << ' ' << c.grown;
    if (!c.branches) {
      // Without a pair the generator and the segment stay as they were, so the stem simply grows
      // on to its end.
      const int drawnNext = runtime::rand();
      EXPECT_EQ(drawnNext, NextAfter(77, 0));
      EXPECT_EQ(twig.current->remaining, c.remaining);
      EXPECT_EQ(twig.current->A.x, 10.0f);
      EXPECT_EQ(twig.current->branchBudget, -1);
    }
  }
}

TEST(UpdateTwig, AStemWithLittleLengthLeftRunsOutWithoutBranching) {
  runtime::srand(4);
  Field field;
  FirTwig twig = Growing(Segment({0, 60}, {1, 0}, 24));
  // The spacing is reached after 16 of 24 pixels. The 8 left halve to 4, below the 5 a pair needs,
  // so no branch comes.
  twig.current->branchSpacing = 16;
  twig.current->needleSize = 4;
  // Stops as soon as the slot is free, because another frame would start a new twig in it. The
  // limit of 400 keeps a stem that never ends from hanging the test.
  for (int frame = 0; frame < 400 && twig.alive; ++frame) {
    field.frame(twig);
    EXPECT_TRUE(twig.pending.empty());
  }
  EXPECT_FALSE(twig.alive);
  EXPECT_EQ(field.count(CELL_BRANCH), 0);
  EXPECT_GT(field.count(CELL_STEM), 15);
  EXPECT_GT(field.count(CELL_NEEDLE), 0);
}

// The last tenth of a segment, measured from its start E against its planned length, carries
// needles three quarters as long at angles narrowing from 60 degrees to about 33.
TEST(NeedleSetup, TheLastTenthOfASegmentHasShorterNeedlesAtNarrowerAngles) {
  struct Case {
    float fromStart;
    int total;
    // In the last tenth the 60 degrees are divided by a number that rises from 1 to 1.8: at 95 of
    // 100 it is 1.4, giving about 43 degrees, and at 100 it is 1.8, giving about 33. The border
    // itself, 90 of 100, still has the full angle.
    double degrees;
    bool shorter;
  };
  // 19 / 10 is 1 in integers: 1.5 short of the planned length is not yet the last tenth.
  const Case cases[] = {{50, 100, 60, false},       {90, 100, 60, false}, {95, 100, 60 / 1.4, true},
                        {100, 100, 60 / 1.8, true}, {0, 8, 60, false},    {17.5f, 19, 60, false}};
  for (const Case& c : cases) {
    runtime::srand(19);
    // 39 * 6 / 13 is 18 before the random spread.
    int length = 39 * 6 / 13;
    length += static_cast<int>(spreadRand(20, static_cast<float>(length)));
    if (c.shorter) length = static_cast<int>(length * 0.75);
    // The cap comes after the shortening: a segment planned at 8 pixels has needles of at most 8,
    // although the base length is 18.
    length = std::min(length, c.total);
    const float j1 = spreadRand(100, 1);
    const float j2 = spreadRand(100, 1);
    const int next = runtime::rand();

    runtime::srand(19);
    FirTwig twig = Growing(Segment({10, 20}, {1, 0}, c.total));
    twig.current->needleSize = 39;
    twig.current->B = {10 + c.fromStart, 20};
    NeedleSetup(twig);
    EXPECT_EQ(runtime::rand(), next);
    EXPECT_TRUE(twig.needlePhase);
    EXPECT_EQ(twig.needleLength, length) << c.fromStart;
    EXPECT_EQ(twig.current->D.x, twig.current->B.x);
    // The random shift is squared, so a needle starts at the tip or ahead of it along the step,
    // never behind.
    EXPECT_FLOAT_EQ(twig.Q.x, 10 + c.fromStart + j1 * j1);
    EXPECT_FLOAT_EQ(twig.S.x, 10 + c.fromStart + j2 * j2);
    // First needle turned counter-clockwise on screen, second clockwise, by the same angle.
    const double angle = std::atan2(static_cast<double>(twig.N2.y), static_cast<double>(twig.N2.x));
    EXPECT_NEAR(angle * 180 / std::numbers::pi, c.degrees, 1e-4) << c.fromStart;
    EXPECT_NEAR(twig.N1.y, -twig.N2.y, 1e-6);
    EXPECT_NEAR(twig.N1.x, twig.N2.x, 1e-6);
  }
}

TEST(NeedleStep, PaintsTwoDarkAndTwoLightDotsAndMarksTheNeedleCells) {
  runtime::srand(6);
  // One draw shades both dark dots and one both light dots; the two needles share them.
  const int g1 = static_cast<int>(spreadRand(100, 30));
  const int g2 = static_cast<int>(spreadRand(100, 30));
  const savers::Colour dark{0, static_cast<std::uint8_t>(100 + 10 + g1), 0};
  const savers::Colour light{0, static_cast<std::uint8_t>(170 + 10 + g2), 0};
  runtime::srand(6);
  Field field;
  FirTwig twig = Growing(Segment({100, 50}, {1, 0}, 100));
  twig.tint = 10;
  twig.needleLength = 2;
  twig.needlePhase = true;
  twig.Q = {100.5f, 50.2f};
  twig.N1 = {0, -1};
  twig.S = {100.5f, 60.2f};
  twig.N2 = {0, 1};
  // For the first needle, N.x = 0 and N.y = -1 put the dark dot at (100.5 + 3, 50.2 + 1), so pixel
  // (103, 51), and the light one at (101, 51). The second points the other way, so its dots fall
  // on the left, at columns 97 and 99.
  NeedleStep(twig, Area, field.map, field.snapshot);

  // p = (Q.x - 3 N.y, Q.y - 3 N.x + 1) dark, (Q.x - N.y, Q.y - N.x + 1) light.
  const savers::Point dark1{103, 51}, light1{101, 51}, dark2{97, 61}, light2{99, 61};
  for (const savers::Point p : {dark1, dark2}) EXPECT_EQ(field.snapshot.pixel(p.x, p.y), dark) << p.x << ',' << p.y;
  for (const savers::Point p : {light1, light2}) EXPECT_EQ(field.snapshot.pixel(p.x, p.y), light) << p.x << ',' << p.y;
  // The first needle is marked at its dark dot, the second at its tip.
  EXPECT_EQ(field.map.at(dark1.x, dark1.y), CELL_NEEDLE);
  EXPECT_EQ(field.map.at(100, 60), CELL_NEEDLE);
  EXPECT_EQ(field.count(CELL_NEEDLE), 2);
  const int drawnNext = runtime::rand();
  EXPECT_EQ(drawnNext, NextAfter(6, 2));

  // After painting, both needle tips move on by one step of their own direction.
  EXPECT_FLOAT_EQ(twig.Q.y, 49.2f);
  EXPECT_FLOAT_EQ(twig.S.y, 61.2f);
  // The distance is taken from the twig's tip at (100, 50) to the first needle. The second is
  // already more than 10 pixels away and would have ended the phase at once, so it has no say.
  EXPECT_TRUE(twig.needlePhase);  // 0.94 from the tip
  NeedleStep(twig, Area, field.map, field.snapshot);
  EXPECT_TRUE(twig.needlePhase);                      // 1.87
  NeedleStep(twig, Area, field.map, field.snapshot);  // 2.84: longer than 2
  EXPECT_FALSE(twig.needlePhase);
}

TEST(NeedleStep, NeedlesOffTheRectangleAreDrawnButNotMarked) {
  runtime::srand(6);
  Field field;
  FirTwig twig = Growing(Segment({100, AreaH - 1.0f}, {1, 0}, 100));
  twig.needleLength = 5;
  twig.Q = {100, AreaH - 1.0f};
  twig.N1 = {0, -1};  // its dark dot falls on the screen's last row, outside the rectangle
  // This needle's tip lies left of column 0, so there is no cell to mark, and its dots fall
  // outside the canvas.
  twig.S = {-3, 20};
  twig.N2 = {1, 0};
  NeedleStep(twig, Area, field.map, field.snapshot);
  EXPECT_EQ(field.count(CELL_NEEDLE), 0);
  // The snapshot has one row more than the rectangle, so the dot can be seen although its cell
  // stays unmarked.
  EXPECT_TRUE(IsGreen(field.snapshot.pixel(103, AreaH)));
}

// A twig slot left running: stems come and go, each one's branches grow and are freed (the
// sanitizer's leak check holds the run to that), and the queue never piles up.
TEST(UpdateTwig, ASlotRunsForManyFramesStartingTwigAfterTwig) {
  runtime::srand(2024);
  Field field;
  FirTwig twig = NewFirTwig();
  int starts = 0;
  std::size_t longestQueue = 0;
  for (int frame = 0; frame < 30000; ++frame) {
    // Looked at before the frame: a slot found idle gets a new twig in that frame.
    starts += twig.alive ? 0 : 1;
    field.frame(twig);
    longestQueue = std::max(longestQueue, twig.pending.size());
  }
  EXPECT_GT(starts, 10);
  EXPECT_GT(longestQueue, 0u);
  // A loose bound, there to catch a queue that is filled faster than the hand-overs empty it.
  EXPECT_LT(longestQueue, 40u);
  EXPECT_GT(field.count(CELL_STEM) + field.count(CELL_BRANCH), 0);
  EXPECT_GT(field.count(CELL_BRANCH), 0);
  EXPECT_GT(field.count(CELL_NEEDLE), 0);
  for (int x = 0; x < W; ++x) EXPECT_EQ(field.map.at(x, H - 1), CELL_EMPTY);  // the last row stays
  const auto& pixels = field.backBuffer.pixels();
  // UpdateTwig is given the back buffer but leaves it black, as twigs are painted into the
  // snapshot alone.
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](savers::Colour c) { return c == savers::Black; }));
}

// In the scene: twig slots are made, each drawing its tint, before the generator is seeded.
struct ScenePlatform {
  MemoryRegistry registry;
  PictureDesktop desktop{std::make_shared<savers::RasterCanvas>(W, H), {0, 0, W, H}};
  ListedWindows windows{{{{20, 40, 120, 100}}}};
  RasterBackBuffers backBuffers;
  savers::RasterCanvas window{W, H};

  explicit ScenePlatform(const char* twigs) {
    // Stars, candles and snowflakes are set to zero, so the pixels and cells counted below can be
    // put down to the twigs.
    registry.put("Sterne", "0");
    registry.put("Tannen", twigs);
    registry.put("Kerzen", "0");
    registry.put("Tannentreffer", "10");
    registry.put("Flocken", "0");
  }
};

TEST(RainSceneTwigs, SlotsDrawTheirTintsBeforeTheGeneratorIsSeeded) {
  ScenePlatform platform("7");
  runtime::srand(99);
  int tints[7];
  // The loop makes the draws in slot order, one tint per slot.
  for (int& tint : tints) tint = scaledRand(50) - 25;

  runtime::srand(99);
  Scene scene;
  StartScene(scene, {platform.registry, platform.desktop, platform.windows, FixedSeed(5)});
  ASSERT_EQ(scene.twigs.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(scene.twigs[i].tint, tints[i]);
    EXPECT_FALSE(scene.twigs[i].alive);
  }
  const int first = runtime::rand();
  // The first number after the start is the first one from seed 5. Had the seeding come before the
  // slots, the tints would have come from that sequence and moved it on by seven.
  EXPECT_EQ(first, NextAfter(5, 0));
  EndScene(scene);
  EXPECT_TRUE(scene.twigs.empty());
}

TEST(RainSceneTwigs, TwigsGrowIntoTheSnapshotAndTheMapOnlyWhenTheyAreSet) {
  // The run with no twigs shows that the scene itself makes none of the cells or colours counted
  // in the other run.
  for (const char* count : {"0", "5"}) {
    ScenePlatform platform(count);
    Scene scene;
    StartScene(scene, {platform.registry, platform.desktop, platform.windows, FixedSeed(11)});
    // Copied after the start, so that whatever StartScene marks is not taken for a change made by
    // the frames.
    const SurfaceMap before = scene.map;
    for (int frame = 0; frame < 1000; ++frame) RenderFrame(scene, platform.window, platform.backBuffers);
    const auto& cells = scene.map.cells();
    const long stems = std::count(cells.begin(), cells.end(), CELL_STEM);
    const long branches = std::count(cells.begin(), cells.end(), CELL_BRANCH);
    const long needles = std::count(cells.begin(), cells.end(), CELL_NEEDLE);
    // The cast is valid only while the scene's snapshot really is a RasterCanvas, which depends on
    // the desktop used here.
    const auto& pixels = static_cast<savers::RasterCanvas&>(*scene.snapshot).pixels();
    const long green = std::count_if(pixels.begin(), pixels.end(), IsGreen);
    const long brown = std::count_if(pixels.begin(), pixels.end(), IsBrown);
    if (count[0] == '0') {
      EXPECT_EQ(cells, before.cells());
      EXPECT_EQ(stems + branches + needles + green + brown, 0);
    } else {
      EXPECT_GT(stems, 0);
      EXPECT_GT(branches, 0);
      EXPECT_GT(needles, 0);
      // The limits are kept well below exact counts, and the message prints the real numbers to
      // help in judging a failure.
      EXPECT_GT(green, 1000) << green << " " << brown;
      EXPECT_GT(brown, 300) << stems << " " << branches << " " << needles << " " << green;
    }
  }
}

}  // namespace
}  // namespace rain
