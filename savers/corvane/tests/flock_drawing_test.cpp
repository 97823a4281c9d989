/*
 * Checks how a scene's birds become drawing data: a dart for the head, and ribbon strips whose
 * steps share one array that the strips index by firstStep and stepCount. The smaller tests build
 * a single bird whose trail points carry their own slot and point number, so a wrong index shows
 * up in the coordinates. The largest test compares the combined frame function with motion
 * followed by drawing, on two scenes fed the same time and random numbers. The last one checks the
 * ribbon's texture image.
 */
#include "core/flock_drawing.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/director.h"
#include "core/flock_random.h"
#include "runtime_random.h"

#include "core/ribbon_image.h"
#include "scene_fixture.h"

namespace corvane {
namespace {

using testing::makeScene;

// The tolerance is for rotated vertices, which pick up rounding; values that are merely copied are
// compared exactly elsewhere.
void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The tip lies on the dart's axis and shows only where it points. The wing corner lies off the
// axis, so it also pins down the roll about the velocity.
struct DartCase {
  const char* name;
  Vec3 velocity;
  Vec3 tip;   // where local (0, 0, 4) goes
  Vec3 wing;  // where local (-2, -1, -4) goes
};

void PrintTo(const DartCase& c, std::ostream* os) { *os << c.name; }

class DartRotation : public ::testing::TestWithParam<DartCase> {};

TEST_P(DartRotation, PointsAlongTheVelocity) {
  const DartCase& c = GetParam();
  expectNear(rotateAlong(c.velocity, {0.0f, 0.0f, 4.0f}), c.tip);
  expectNear(rotateAlong(c.velocity, {-2.0f, -1.0f, -4.0f}), c.wing);
}

// Speeds of 7, 3, 2 and 5 leave the dart's size alone. Velocity along x maps (x, y, z) to (z, y,
// -x), which takes the wing (-2, -1, -4) to (-4, -1, 2). Directly against z many half turns would
// fit, so the one about y is fixed by the test. The nearly parallel cases must snap: a true
// rotation by 0.001 would move the tip by 0.004, far over the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, DartRotation,
    ::testing::Values(
        DartCase{"AlongZIsIdentity", {0.0f, 0.0f, 7.0f}, {0.0f, 0.0f, 4.0f}, {-2.0f, -1.0f, -4.0f}},
        DartCase{"NearlyAlongZIsIdentity", {0.001f, 0.0f, 1.0f}, {0.0f, 0.0f, 4.0f}, {-2.0f, -1.0f, -4.0f}},
        DartCase{"ZeroVelocityIsIdentity", {}, {0.0f, 0.0f, 4.0f}, {-2.0f, -1.0f, -4.0f}},
        DartCase{"AgainstZIsAHalfTurnAboutY", {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -4.0f}, {2.0f, -1.0f, 4.0f}},
        DartCase{"NearlyAgainstZIsTheSameHalfTurn", {0.001f, 0.0f, -1.0f}, {0.0f, 0.0f, -4.0f}, {2.0f, -1.0f, 4.0f}},
        DartCase{"AlongX", {2.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {-4.0f, -1.0f, 2.0f}},
        DartCase{"AlongY", {0.0f, 5.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, {-2.0f, -4.0f, 1.0f}}),
    testing::CaseName());

// One bird with hand-made trail entries: entry at slot s has colour (1, 0.5, 0.25)
// and point k at (s, k, 0).
std::unique_ptr<FlockScene> oneBird(int sides, int trailLength, int trailHead) {
  auto scene = makeScene();
  scene->activeBirds = 1;
  FlockMember& bird = scene->members[0];
  bird.sides = sides;
  bird.trailLength = trailLength;
  bird.trailHead = trailHead;
  bird.position = {10.0f, 20.0f, 30.0f};
  // Flying along z makes the dart's rotation the identity, so expected vertices are just local
  // corners plus the position.
  bird.velocity = {0.0f, 0.0f, 1.0f};
  for (int s = 0; s < TrailCapacity; ++s) {
    bird.trail->colour(s) = {1.0f, 0.5f, 0.25f};
    // In a drawn point x names the slot and y the point within the cross-section.
    for (int k = 0; k < TrailPointCapacity; ++k) bird.trail->point(s, k) = {float(s), float(k), 0.0f};
  }
  return scene;
}

TEST(FlockDrawing, DartIsSixVerticesAroundThePositionInStripOrder) {
  auto scene = oneBird(2, 5, 0);
  // The head is the slot to be written next, so the newest entry lies one before it, wrapping from
  // 0 to 399. Its colour differs from the rest to show which entry the dart takes, and it arrives
  // without fading.
  scene->members[0].trail->colour(399) = {0.1f, 0.2f, 0.3f};  // the newest entry when the head is 0
  FlockDrawing drawing;
  buildFlockDrawing(*scene, drawing);
  ASSERT_EQ(drawing.heads.size(), 1u);
  const HeadStrip& head = drawing.heads[0];
  const Vec3 p{10.0f, 20.0f, 30.0f};
  const Vec3 v1{-2.0f, -1.0f, -4.0f}, v2{2.0f, -1.0f, -4.0f}, v3{0.0f, 1.0f, -4.0f}, v4{0.0f, 0.0f, 4.0f};
  // As a strip these six vertices make the triangles v1 v2 v4, v2 v4 v3, v4 v3 v1 and v3 v1 v2,
  // the four faces of a closed tetrahedron.
  const std::array<Vec3, 6> expected{v1 + p, v2 + p, v4 + p, v3 + p, v1 + p, v2 + p};
  for (std::size_t i = 0; i < 6; ++i) expectNear(head.vertices[i], expected[i]);
  EXPECT_EQ(head.colour, (Vec3{0.1f, 0.2f, 0.3f}));
}

TEST(FlockDrawing, RibbonWalksBackFromTheNewestEntryAndFades) {
  auto scene = oneBird(2, 5, 1);
  FlockDrawing drawing;
  buildFlockDrawing(*scene, drawing);
  ASSERT_EQ(drawing.ribbons.size(), 1u);
  const RibbonStrip& strip = drawing.ribbons[0];
  EXPECT_EQ(strip.primitive, RibbonPrimitive::TriangleStrip);
  EXPECT_EQ(strip.culling, FaceCulling::Off);
  EXPECT_TRUE(strip.twoPointSteps);
  ASSERT_EQ(strip.stepCount, 4);

  // With the head at 1 the newest entry is slot 0, and the walk wraps to 399. Five entries give
  // four steps; after the first they fade as 1 - n / 4, while the step next to the bird is black.
  const int slots[] = {0, 399, 398, 397};
  const float brightness[] = {0.0f, 0.75f, 0.5f, 0.25f};
  for (int n = 0; n < 4; ++n) {
    const RibbonStep& step = drawing.steps[static_cast<std::size_t>(strip.firstStep + n)];
    EXPECT_EQ(step.point0, (Vec3{float(slots[n]), 0.0f, 0.0f}));
    EXPECT_EQ(step.point1, (Vec3{float(slots[n]), 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(step.colour.x, brightness[n]);
    // The stored green is 0.5, so this shows that the fade scales the entry's own colour instead
    // of replacing it.
    EXPECT_FLOAT_EQ(step.colour.y, brightness[n] * 0.5f);
  }
}

// One side gives a line and two a flat band, which must be seen from both faces and so is not
// culled. From three sides on the ribbon is a closed tube with one strip for each side, and
// culling is on.
struct SidesCase {
  int sides;
  RibbonPrimitive primitive;
  FaceCulling culling;
  int strips;
};

void PrintTo(const SidesCase& c, std::ostream* os) { *os << "sides " << c.sides; }

class RibbonSides : public ::testing::TestWithParam<SidesCase> {};

TEST_P(RibbonSides, ShapeTheStrips) {
  const SidesCase& c = GetParam();
  auto scene = oneBird(c.sides, 3, 10);
  FlockDrawing drawing;
  buildFlockDrawing(*scene, drawing);
  ASSERT_EQ(static_cast<int>(drawing.ribbons.size()), c.strips);
  for (int j = 0; j < c.strips; ++j) {
    const RibbonStrip& strip = drawing.ribbons[static_cast<std::size_t>(j)];
    EXPECT_EQ(strip.primitive, c.primitive);
    EXPECT_EQ(strip.culling, c.culling);
    EXPECT_EQ(strip.twoPointSteps, c.sides > 1);
    const RibbonStep& step = drawing.steps[static_cast<std::size_t>(strip.firstStep)];
    EXPECT_EQ(step.point0.y, float(j));
    if (c.sides > 1) {
      // The remainder closes the tube: with 6 sides the last strip joins point 5 to point 0.
      EXPECT_EQ(step.point1.y, float((j + 1) % c.sides));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RibbonSides,
                         ::testing::Values(SidesCase{1, RibbonPrimitive::LineStrip, FaceCulling::Off, 1},
                                           SidesCase{2, RibbonPrimitive::TriangleStrip, FaceCulling::Off, 1},
                                           SidesCase{3, RibbonPrimitive::TriangleStrip, FaceCulling::On, 3},
                                           SidesCase{6, RibbonPrimitive::TriangleStrip, FaceCulling::On, 6}));

TEST(FlockDrawing, OnlyActiveBirdsAreDrawnAndATrailOfOneHasNoRibbonSteps) {
  auto scene = makeScene();
  scene->activeBirds = 3;
  for (FlockMember& m : scene->members) m.trailLength = 1;
  FlockDrawing drawing;
  buildFlockDrawing(*scene, drawing);
  EXPECT_EQ(drawing.heads.size(), 3u);
  // The strips are still listed, each with no steps, so a ribbon's entry does not depend on its
  // trail being long enough to draw.
  EXPECT_EQ(drawing.ribbons.size(), 3u);
  EXPECT_TRUE(drawing.steps.empty());
}

// The frame as the program runs it (each bird drawn right after it moved) against the
// motion of the whole flock followed by its drawing: the same drawing bytes and the same
// scene, frame after frame, over ring wraps, an outline pass with its pen-up moves, new
// colours, birds of every kind of ribbon and two-sided trails of many lengths.
TEST(FlockDrawing, BirdByBirdFrameEqualsMotionThenDrawing) {
  auto apart = makeScene();
  auto together = makeScene();
  // Birds 0 to 5 have 1 to 6 sides; the two-sided ones after them trails of every length
  // around the walk's edge cases, their heads spread over the ring.
  const int lengths[] = {TrailCapacity, 160, 0, 1, 2, 3, 4, 5, 6, 7, 9, 200, 398, 399, TrailCapacity, TrailCapacity};
  for (FlockScene* scene : {apart.get(), together.get()}) {
    // The 16 lengths give 22 active birds. The 6 here has to agree with TrailPointCapacity, which
    // is subtracted below to index lengths; a smaller capacity would read past its end.
    scene->activeBirds = 6 + static_cast<int>(std::size(lengths));
    for (int b = 0; b < scene->activeBirds; ++b) {
      FlockMember& m = scene->members[static_cast<std::size_t>(b)];
      m.sides = b < TrailPointCapacity ? 1 + b : 2;
      // The first six birds alternate between lengths 400 and 160, so both full and partial rings
      // meet every number of sides.
      m.trailLength = b < TrailPointCapacity ? lengths[b % 2] : lengths[b - TrailPointCapacity];
      // Bird 10 starts at slot 370 and bird 11 at 407 - 400 = 7, so the heads wrap in different
      // frames.
      m.trailHead = (b * 37) % TrailCapacity;
    }
  }
  ManualClock clock(1234567);
  FlockDrawing expected;
  FlockDrawing drawing;
  // A head advances one slot a frame, so 800 frames take it round the ring twice.
  for (int frame = 0; frame < 2 * TrailCapacity; ++frame) {
    // The clock moves once for both scenes, outside the inner loop, so that they read the same
    // time.
    clock.advance(33);
    for (FlockScene* scene : {apart.get(), together.get()}) {
      runtime::srand(static_cast<std::uint32_t>(frame + 1));  // the same random draws for both
      // The pass visits 296 records, one a frame, and so ends in frame 300. No director runs here,
      // so nothing starts another pass or changes the chosen lengths.
      if (frame == 5) startOutlinePass(*scene);
      if (frame % 97 == 0) {
        for (FlockMember& m : scene->members) m.colour = randomColour(scene->colourScale);
      }
      advanceClock(*scene, clock);
    }
    updateFlock(*apart);
    buildFlockDrawing(*apart, expected);
    updateFlockAndBuildDrawing(*together, drawing);

    // Equal sizes are asserted first because the memcmp calls below use the size of one array to
    // read both.
    ASSERT_EQ(drawing.heads.size(), expected.heads.size()) << "frame " << frame;
    ASSERT_EQ(drawing.steps.size(), expected.steps.size()) << "frame " << frame;
    ASSERT_EQ(drawing.ribbons.size(), expected.ribbons.size()) << "frame " << frame;
    // Comparing bytes is stricter than ==: it also tells 0 from -0.
    EXPECT_EQ(std::memcmp(drawing.heads.data(), expected.heads.data(), drawing.heads.size() * sizeof(HeadStrip)), 0)
        << "frame " << frame;
    EXPECT_EQ(std::memcmp(drawing.steps.data(), expected.steps.data(), drawing.steps.size() * sizeof(RibbonStep)), 0)
        << "frame " << frame;
    // Strips are compared field by field, since a struct with a bool and enums may contain padding
    // bytes of no fixed value.
    for (std::size_t r = 0; r < drawing.ribbons.size(); ++r) {
      const RibbonStrip& a = drawing.ribbons[r];
      const RibbonStrip& e = expected.ribbons[r];
      EXPECT_TRUE(a.primitive == e.primitive && a.culling == e.culling && a.twoPointSteps == e.twoPointSteps &&
                  a.firstStep == e.firstStep && a.stepCount == e.stepCount)
          << "frame " << frame << " strip " << r;
    }
    EXPECT_EQ(together->mode, apart->mode);
    EXPECT_EQ(together->pathCursor, apart->pathCursor);
    // Inactive members are compared too, so a combined frame that touched birds beyond the active
    // ones would be caught.
    for (std::size_t b = 0; b < MemberCapacity; ++b) {
      const FlockMember& a = together->members[b];
      const FlockMember& e = apart->members[b];
      EXPECT_EQ(a.trailHead, e.trailHead);
      EXPECT_TRUE(a.position == e.position && a.velocity == e.velocity);
      EXPECT_EQ(std::memcmp(a.trail.get(), e.trail.get(), sizeof(TrailRing)), 0) << "frame " << frame << " bird " << b;
    }
    for (std::size_t a = 0; a < AttractorCapacity; ++a) {
      EXPECT_TRUE(together->attractors[a].position == apart->attractors[a].position &&
                  together->attractors[a].steer == apart->attractors[a].steer);
    }
    // EXPECT failures do not stop the test, and once the scenes differ later frames would most
    // likely repeat the message.
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(together->mode, FlockMode::Flocking);  // the outline pass ran to its end
}

TEST(RibbonImage, DarkAtTheEdgesBrightAlongTheMiddle) {
  const RibbonImage image = makeRibbonImage();
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 64);
  ASSERT_EQ(image.bgr.size(), 64u * 64u * 3u);
  // A row is 64 * 3 = 192 bytes, and column counts bytes, not pixels: column 5 is the last byte of
  // the second pixel.
  auto level = [&](int row, int column) { return image.bgr[static_cast<std::size_t>(row * 192 + column)]; };
  EXPECT_EQ(level(0, 0), 0);
  EXPECT_EQ(level(63, 191), 0);
  EXPECT_NEAR(level(31, 5), 247, 1);
  EXPECT_EQ(level(31, 5), level(32, 100));
  // Brightness rises from the edge to row 31 and is mirrored below, row 31 matching row 32. The
  // first and last bytes of a row agree because the image varies across the ribbon, not along it.
  for (int row = 1; row < 32; ++row) {
    EXPECT_GE(level(row, 0), level(row - 1, 0));
    EXPECT_EQ(level(row, 0), level(63 - row, 0));
    EXPECT_EQ(level(row, 0), level(row, 191));
  }
}

}  // namespace
}  // namespace corvane
