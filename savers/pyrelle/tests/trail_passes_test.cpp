/*
 * Checks how a particle's trail is drawn and wiped, by calling the passes on hand-made slots and
 * comparing the pixels a recording canvas noted. HeadPass stores the new point in the ring at
 * ringIndex and plots it. TailPass works from the entry after ringIndex, the oldest one, and
 * blackens or twinkles a trail point there. The caller moves ringIndex on between heads, so the
 * tests do that themselves. Where TailPass draws random numbers, the process-wide generator is
 * seeded first to keep each run repeatable.
 */
#include "trail_passes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "recording_canvas.h"
#include "runtime_random.h"

namespace pyrelle {
namespace {

using ::testing::ElementsAre;
using testing::PixelCall;
using testing::RecordingCanvas;

// Wider than tall, so mixing up the two axes would show: x = 99 is drawable, y = 50 is not.
constexpr savers::Rect Client{0, 0, 100, 50};
constexpr savers::Colour Gold{204, 153, 51};

// Only the signs of the motion count. A straight move gives the two diagonal neighbours behind the
// head, a slanted one the two direct neighbours behind it: (2, 5) gives the pixels above and to
// the left.
TEST(SidePixels, SitBehindTheHeadAcrossItsMotion) {
  const struct {
    int dx, dy;
    PixelOffset a, b;
  } cases[] = {
      {0, 1, {-1, -1}, {+1, -1}}, {0, -4, {-1, +1}, {+1, +1}}, {3, 0, {-1, -1}, {-1, +1}}, {-1, 0, {+1, -1}, {+1, +1}},
      {2, 5, {0, -1}, {-1, 0}},   {1, -1, {-1, 0}, {0, +1}},   {-7, 2, {0, -1}, {+1, 0}},  {-1, -1, {+1, 0}, {0, +1}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(SidePixels(c.dx, c.dy), ElementsAre(c.a, c.b)) << c.dx << "," << c.dy;
  }
}

// Every row fits trailLength * 2 / 5 + 1 in whole numbers. Length 30 tells this from rounding up:
// 60 / 5 + 1 is 13, where rounding 12.0 up would stay at 12.
TEST(CrumbleDepth, ByTrailLength) {
  const struct { int trailLength, depth; } cases[] = {{12, 5}, {13, 6}, {21, 9}, {30, 13}, {38, 16}, {64, 26}};
  for (const auto& c : cases) EXPECT_EQ(CrumbleDepth(c.trailLength), c.depth) << c.trailLength;
}

// Tries every value rather than a sample, since a shortcut for the remainder may fail at just a
// few values, such as those beside a multiple of the divisor.
TEST(SmallModulus, EqualsTheRemainderForEveryGeneratorValue) {
  for (int divisor = 1; divisor <= 70; ++divisor) {
    const passes::SmallModulus modulus(divisor);
    for (int value = 0; value <= runtime::RandMax; ++value) {
      ASSERT_EQ(modulus.of(value), value % divisor) << value << " % " << divisor;
    }
  }
}

TEST(IsDrawable, StrictlyInsideOnAllFourSides) {
  const struct {
    int x, y;
    bool drawable;
  } cases[] = {
      {0, 10, false}, {1, 10, true},  {99, 10, true},  {100, 10, false}, {10, 0, false},
      {10, 1, true},  {10, 49, true}, {10, 50, false}, {-1, 10, false},  {1, 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDrawable(Client, c.x, c.y), c.drawable) << c.x << "," << c.y;
}

std::unique_ptr<FireworkSlot> SlotWithTrail(int trailLength) {
  auto slot = std::make_unique<FireworkSlot>();
  slot->trailLength = trailLength;
  slot->ringIndex = 5;
  return slot;
}

// The mark goes into x alone, even when y is what lies on the edge: (10, 50) is stored with x =
// OffCanvas and y = 50.
TEST(HeadPass, EdgePointsAreRememberedAsOffCanvasAndNotDrawn) {
  for (const TrailPoint edge : {TrailPoint{0, 10}, TrailPoint{10, 0}, TrailPoint{100, 10}, TrailPoint{10, 50}}) {
    auto slot = SlotWithTrail(12);
    slot->thick = true;
    RecordingCanvas canvas;
    HeadPass(*slot, 0, edge, Client, Gold, canvas);
    EXPECT_TRUE(canvas.pixels.empty()) << edge.x << "," << edge.y;
    EXPECT_EQ(slot->trailPoint(0, 5).x, TrailPoint::OffCanvas);
    EXPECT_EQ(slot->trailPoint(0, 5).y, edge.y);
  }
}

TEST(HeadPass, ThickHeadSidePixelsLastThreeFrames) {
  auto slot = SlotWithTrail(12);
  slot->thick = true;
  slot->ringIndex = 0;
  // With the whole ring at one point, the first head has a known motion of +2 in x, and no earlier
  // move has left side pixels to wipe.
  for (int i = 0; i < 12; ++i) slot->trailPoint(0, i) = {10, 10};  // a head that stood still
  RecordingCanvas canvas;
  // moves right by 2, stands still, then right by 1 twice
  const TrailPoint path[] = {{12, 10}, {12, 10}, {13, 10}, {14, 10}};
  std::vector<std::vector<PixelCall>> frames;
  for (const TrailPoint point : path) {
    HeadPass(*slot, 0, point, Client, Gold, canvas);
    frames.push_back(canvas.pixels);
    canvas.clear();
    slot->ringIndex += 1;
  }
  EXPECT_THAT(frames[0], ElementsAre(PixelCall{12, 10, Gold}, PixelCall{11, 9, Gold}, PixelCall{11, 11, Gold}));
  EXPECT_TRUE(frames[1].empty());  // unchanged pixel
  EXPECT_THAT(frames[2], ElementsAre(PixelCall{13, 10, Gold}, PixelCall{12, 9, Gold}, PixelCall{12, 11, Gold}));
  // three frames after the first move, its side pixels go black again
  EXPECT_THAT(frames[3], ElementsAre(PixelCall{14, 10, Gold}, PixelCall{13, 9, Gold}, PixelCall{13, 11, Gold},
                                     PixelCall{11, 9, savers::Black}, PixelCall{11, 11, savers::Black}));

  // Three frames before (15, 10) the head stood still, so nothing is wiped there; (16, 10) comes
  // three frames after the move to 13 and wipes that move's pair.
  slot->thickOff = true;  // no new side pixels, but the old ones are still wiped
  HeadPass(*slot, 0, {15, 10}, Client, Gold, canvas);
  EXPECT_THAT(canvas.pixels, ElementsAre(PixelCall{15, 10, Gold}));
  canvas.clear();
  slot->ringIndex += 1;
  HeadPass(*slot, 0, {16, 10}, Client, Gold, canvas);
  EXPECT_THAT(canvas.pixels,
              ElementsAre(PixelCall{16, 10, Gold}, PixelCall{12, 9, savers::Black}, PixelCall{12, 11, savers::Black}));
}

// A ring of twelve distinct points for one particle, newest at ringIndex 5.
std::unique_ptr<FireworkSlot> SlotWithDistinctTrail() {
  auto slot = SlotWithTrail(12);
  slot->tailCount = 1;
  // Each x is 10 plus the ring position, so an erased pixel tells which entry it came from.
  for (int i = 0; i < 12; ++i) slot->trailPoint(0, i) = {static_cast<std::int16_t>(10 + i), 20};
  return slot;
}

TEST(TailPass, CrumblingErasesOneOfTheFiveOldestAndKeepsTheOldest) {
  // Trail length 12: the oldest point is at 6, the next-oldest at 7..10.
  std::set<int> erasedPositions;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    auto slot = SlotWithDistinctTrail();
    const TrailPoint oldest = slot->trailPoint(0, 6);
    RecordingCanvas canvas;
    runtime::srand(seed);
    TailPass(*slot, canvas);
    ASSERT_EQ(canvas.pixels.size(), 1u);
    EXPECT_EQ(canvas.pixels[0].colour, savers::Black);
    const int position = canvas.pixels[0].x - 10;
    EXPECT_THAT(position, ::testing::AllOf(::testing::Ge(6), ::testing::Le(10)));
    // The oldest point moves into the erased entry, as the next head will overwrite entry 6. If
    // entry 8 is drawn, (18, 20) goes black and entry 8 then holds (16, 20), which can still be
    // erased later.
    EXPECT_EQ(slot->trailPoint(0, position), oldest);
    erasedPositions.insert(position);
  }
  EXPECT_EQ(erasedPositions.size(), 5u);
}

TEST(TailPass, FinalEraseTakesTheOldestPointUnlessOffCanvas) {
  auto slot = SlotWithDistinctTrail();
  slot->erasing = true;
  slot->tailCount = 2;
  for (int i = 0; i < 12; ++i) slot->trailPoint(1, i) = slot->trailPoint(0, i);
  // The second particle differs only in this mark, so the single pixel expected below shows that a
  // marked point is skipped.
  slot->trailPoint(1, 6).x = TrailPoint::OffCanvas;
  RecordingCanvas canvas;
  TailPass(*slot, canvas);
  EXPECT_THAT(canvas.pixels, ElementsAre(PixelCall{16, 20, savers::Black}));
}

TEST(TailPass, SparkleTwinklesStillPointsWhileTimeRemains) {
  const struct {
    int frame, life;
    bool still;
    savers::Colour expected;  // Black also for "nothing", told apart by `plots`
    bool plots;
  } cases[] = {
      {100, 200, true, savers::White, true},   // 100 frames left: rnd(40) is always below
      {100, 100, true, savers::Black, false},  // none left: left alone
      {100, 200, false, savers::Black, true},  // a moving point is erased
      {80, 200, true, savers::Black, true},    // frame 80 or earlier: crumbling instead
  };
  for (const auto& c : cases) {
    auto slot = SlotWithDistinctTrail();
    slot->sparkle = true;
    slot->frame = c.frame;
    slot->life = c.life;
    // A point counts as still when the oldest entry equals the next-oldest one.
    if (c.still) slot->trailPoint(0, 7) = slot->trailPoint(0, 6);
    RecordingCanvas canvas;
    runtime::srand(9);
    TailPass(*slot, canvas);
    if (!c.plots) {
      EXPECT_TRUE(canvas.pixels.empty()) << c.frame << "/" << c.life;
      continue;
    }
    ASSERT_EQ(canvas.pixels.size(), 1u) << c.frame << "/" << c.life;
    EXPECT_EQ(canvas.pixels[0].colour, c.expected) << c.frame << "/" << c.life;
  }
}

TEST(TailPass, NothingBeforeTheFirstLaunch) {
  FireworkSlot slot;
  slot.tailCount = 5;  // even with a count, a ring of length 0 is never read
  RecordingCanvas canvas;
  TailPass(slot, canvas);
  // (10, 10) is well inside the client area, so it is the empty ring, not the edge rule, that
  // keeps the head from being drawn.
  HeadPass(slot, 0, {10, 10}, Client, Gold, canvas);
  EXPECT_EQ(canvas.calls, 0);
}

}  // namespace
}  // namespace pyrelle
