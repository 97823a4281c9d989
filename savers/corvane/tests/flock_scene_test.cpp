/*
 * Checks the scene itself: its seeded start, one step of motion for birds, attractors and trails,
 * the outline pass, and the clock step that feeds them. Motion tests place one bird and two
 * attractors by hand and pick a time step at which velocities add to positions unscaled, so
 * results can be worked out on paper. Initialisation is checked by replaying the first random
 * draws in the same order. The clock tests drive a manual clock and read the scene's times back.
 */
#include "core/flock_scene.h"

#include <gtest/gtest.h>

#include "core/flock_random.h"
#include "runtime_random.h"
#include "scene_fixture.h"

namespace corvane {
namespace {

using testing::makeScene;

TEST(FlockInitialise, DrawsInOrderFromTheCalendarSecond) {
  auto scene = makeScene(777);
  runtime::srand(777);
  Vec3 colour;
  // Each draw has its own statement to fix the order. The three colour channels come first, then
  // the bird count, whose fraction is cut off; an extra draw put before these in the
  // initialisation would shift the values.
  colour.x = randomRange(0.1f, 0.8f);
  colour.y = randomRange(0.1f, 0.8f);
  colour.z = randomRange(0.1f, 0.8f);
  const int birds = static_cast<int>(randomRange(25.0f, 100.0f));

  EXPECT_EQ(scene->members[0].colour, colour);
  EXPECT_EQ(scene->members[199].colour, colour);
  EXPECT_EQ(scene->activeBirds, birds);
  EXPECT_GE(scene->activeAttractors, 2);
  EXPECT_LE(scene->activeAttractors, 4);
  EXPECT_EQ(scene->trailTarget, 160);
  EXPECT_EQ(scene->mode, FlockMode::Flocking);
  for (const FlockMember& m : scene->members) {
    EXPECT_EQ(m.trailLength, 160);
    EXPECT_EQ(m.trailHead, 0);
    EXPECT_EQ(m.sides, 2);
    // Trails start filled with the bird's own position and colour, so a ribbon grows out of the
    // bird rather than from the origin.
    EXPECT_EQ(m.trail->point(399, 5), m.position);
    EXPECT_EQ(m.trail->colour(0), colour);
    EXPECT_LT(std::abs(m.position.x), 100.0f);
  }
}

TEST(FlockInitialise, SameSecondSameScene) {
  auto a = makeScene(42);
  auto b = makeScene(42);
  auto c = makeScene(43);
  EXPECT_EQ(a->members[117].position, b->members[117].position);
  // At most 4 attractors are active, so index 4 is an inactive one; it gets its place from the
  // seed as well.
  EXPECT_EQ(a->attractors[4].position, b->attractors[4].position);
  EXPECT_NE(a->members[117].position, c->members[117].position);
}

// A scene with one bird and two attractors placed by hand.
std::unique_ptr<FlockScene> handPlaced() {
  auto scene = makeScene();
  scene->activeBirds = 1;
  scene->activeAttractors = 2;
  // At this scale a velocity of 2 moves a member by 2 units in one update.
  scene->smoothDt = 0.1f;  // motion scale 1
  for (FlockMember& a : scene->attractors) {
    a.velocity = {};
    a.steer = {};
  }
  FlockMember& bird = scene->members[0];
  bird.position = {};
  bird.velocity = {};
  return scene;
}

TEST(FlockUpdate, TieBetweenAttractorsGoesToTheLowerIndex) {
  auto scene = handPlaced();
  scene->attractors[0].position = {-10.0f, 0.0f, 0.0f};
  scene->attractors[1].position = {10.0f, 0.0f, 0.0f};
  scene->attractors[0].gain = 0.0f;
  scene->attractors[1].gain = 0.0f;
  updateFlock(*scene);
  // Both attractors are 10 units away. The bird's steer is the way to the chosen one, target minus
  // position, so its sign tells which was taken; the other attractor gets no pull.
  EXPECT_EQ(scene->members[0].steer, (Vec3{-10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(scene->attractors[1].steer, Vec3{});
}

TEST(FlockUpdate, BirdOnItsAttractorGetsNoAcceleration) {
  auto scene = handPlaced();
  scene->attractors[0].position = {};
  scene->attractors[1].position = {50.0f, 0.0f, 0.0f};
  scene->members[0].velocity = {1.0f, 0.0f, 0.0f};
  updateFlock(*scene);
  // At distance 0 there is no direction to accelerate in, and dividing by that length would give
  // NaN, which fails the comparison. Damping alone remains, 1 * 0.95, and the bird moves by the
  // damped velocity.
  EXPECT_EQ(scene->members[0].velocity, (Vec3{0.95f, 0.0f, 0.0f}));
  EXPECT_EQ(scene->members[0].position, (Vec3{0.95f, 0.0f, 0.0f}));
}

// Steer longer than 1 is cut to length 1, and shorter or unit steer is kept. The steered cases
// have no x component, so x stays 0 in them.
struct AttractorCase {
  const char* name;
  Vec3 steer;
  float startX;
  float velocityX;
  Vec3 expectedSteer;
  float expectedX;
  float expectedVelocityX;
};

void PrintTo(const AttractorCase& c, std::ostream* os) { *os << c.name; }

class AttractorMotion : public ::testing::TestWithParam<AttractorCase> {};

// No bird chooses the attractor, so its own steer and velocity move it.
TEST_P(AttractorMotion, NormalisesLongSteerAndBouncesBeyond100) {
  const AttractorCase& c = GetParam();
  auto scene = handPlaced();
  scene->activeBirds = 0;
  scene->activeAttractors = 1;
  FlockMember& a = scene->attractors[0];
  a.gain = 1.0f;
  a.steer = c.steer;
  a.position = {c.startX, 0.0f, 0.0f};
  a.velocity = {c.velocityX, 0.0f, 0.0f};
  updateFlock(*scene);
  EXPECT_EQ(a.steer, c.expectedSteer);
  EXPECT_FLOAT_EQ(a.position.x, c.expectedX);
  EXPECT_FLOAT_EQ(a.velocity.x, c.expectedVelocityX);
}

// An attractor moves before it is damped: 98 + 2 = 100 with velocity 2 * 0.95 = 1.9. Exactly 100
// is still inside; 98.5 + 2 = 100.5 is put back to 100 and its velocity turned to -1.9. The
// negative side mirrors this.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttractorMotion,
    ::testing::Values(AttractorCase{"ShortSteerKept", {0.0f, 0.5f, 0.0f}, 0.0f, 0.0f, {0.0f, 0.5f, 0.0f}, 0.0f, 0.0f},
                      AttractorCase{"UnitSteerKept", {0.0f, 1.0f, 0.0f}, 0.0f, 0.0f, {0.0f, 1.0f, 0.0f}, 0.0f, 0.0f},
                      AttractorCase{
                          "LongSteerNormalised", {0.0f, 0.0f, 4.0f}, 0.0f, 0.0f, {0.0f, 0.0f, 1.0f}, 0.0f, 0.0f},
                      AttractorCase{"Exactly100NotBounced", {}, 98.0f, 2.0f, {}, 100.0f, 1.9f},
                      AttractorCase{"Beyond100Bounced", {}, 98.5f, 2.0f, {}, 100.0f, -1.9f},
                      AttractorCase{"BeyondMinus100Bounced", {}, -98.5f, -2.0f, {}, -100.0f, 1.9f}),
    testing::CaseName());

TEST(FlockUpdate, HeadWrapsAndTheDriftWalksBackwards) {
  auto scene = handPlaced();
  scene->activeAttractors = 1;
  FlockMember& bird = scene->members[0];
  bird.trailHead = 399;
  bird.trailLength = 3;
  bird.drift = {1.0f, 0.0f, 0.0f};
  // Known zeros in the older slots make the drift readable: each pass of the walk adds 1 to x.
  for (int slot : {396, 397, 398}) bird.trail->point(slot, 0) = {};
  updateFlock(*scene);
  EXPECT_EQ(bird.trailHead, 0);
  EXPECT_FLOAT_EQ(bird.trail->point(399, 0).x, bird.position.x + 1.0f);  // written, then drifted
  EXPECT_EQ(bird.trail->point(398, 0).x, 1.0f);
  // Length 3 drifts two entries, slots 399 and 398, so 397 stays at 0.
  EXPECT_EQ(bird.trail->point(397, 0).x, 0.0f);

  updateFlock(*scene);  // head 0 -> 1: the walk is slot 0, then 399
  EXPECT_EQ(bird.trailHead, 1);
  // Slot 398 has left the two-entry walk and keeps the single shift from the first update.
  EXPECT_EQ(bird.trail->point(398, 0).x, 1.0f);
}

TEST(FlockUpdate, TrailLengthOneDoesNotDrift) {
  auto scene = handPlaced();
  FlockMember& bird = scene->members[0];
  bird.trailLength = 1;
  bird.drift = {1.0f, 1.0f, 1.0f};
  updateFlock(*scene);
  // The walk covers trailLength - 1 entries, here none, so the entry just written stays at the
  // bird. The x axis is the one to compare because the cross-section spreads over y and z.
  EXPECT_FLOAT_EQ(bird.trail->point(0, 0).x, bird.position.x);
}

TEST(FlockUpdate, CrossSectionLiesAcrossTheXAxis) {
  auto scene = handPlaced();
  FlockMember& bird = scene->members[0];
  bird.radius = 5.0f;
  bird.trailLength = 1;
  updateFlock(*scene);
  const Vec3 p = bird.position;
  EXPECT_EQ(bird.trail->point(0, 0), (p + Vec3{0.0f, 0.0f, 5.0f}));
  // Two sides lie half a turn apart, at z + 5 and z - 5. The second point is compared with a
  // tolerance because a half turn need not come out exact in floats.
  EXPECT_NEAR(bird.trail->point(0, 1).z, p.z - 5.0f, 1e-5f);
  EXPECT_NEAR(bird.trail->point(0, 1).y, p.y, 1e-5f);
}

TEST(FlockOutline, PenUpWritesBlackAndThePassEndsBeforeTheEndRecord) {
  auto scene = makeScene();
  scene->mode = FlockMode::Outline;
  scene->pathCursor = 0;
  ASSERT_EQ(scene->path.records[0].pen, Pen::PenUp);
  ASSERT_EQ(scene->path.records[1].pen, Pen::PenDown);
  FlockMember& bird = scene->members[0];
  bird.colour = {0.5f, 0.6f, 0.7f};

  updateFlock(*scene);
  EXPECT_EQ(bird.position, scene->path.records[0].position);
  // With the pen up the bird still jumps to the record, but the entry is black, so the move
  // between two strokes leaves no lit trail. The next record has the pen down and writes the
  // bird's own colour.
  EXPECT_EQ(bird.trail->colour(0), Vec3{});
  updateFlock(*scene);
  EXPECT_EQ(bird.trail->colour(1), bird.colour);

  // Two updates are done, so this loop makes the 3rd to the 296th. Mode is asserted before each
  // update: the one that visits record 295 is also the one that ends the pass and rewinds the
  // cursor.
  for (int frame = 2; frame < 296; ++frame) {
    ASSERT_EQ(scene->mode, FlockMode::Outline) << frame;
    updateFlock(*scene);
  }
  EXPECT_EQ(scene->mode, FlockMode::Flocking);
  EXPECT_EQ(scene->pathCursor, 0);
  EXPECT_EQ(bird.position, scene->path.records[295].position);
}

TEST(FlockOutline, PathWithoutVertexEndsThePassAtOnceAndTheBirdsFlyOn) {
  auto scene = makeScene();
  loadOutline("", scene->path);
  scene->mode = FlockMode::Outline;
  scene->pathCursor = 0;
  const Vec3 before = scene->members[0].position;
  updateFlock(*scene);
  // The mode must change within the same update and normal motion must still follow, or the flock
  // would stand still for a frame.
  EXPECT_EQ(scene->mode, FlockMode::Flocking);
  EXPECT_NE(scene->members[0].position, before);  // it flew as in any flocking frame
}

TEST(FlockClockStep, ThreeSecondFrameIsClampedToOne) {
  auto scene = makeScene();
  ManualClock clock;
  scene->now = 10.0;
  const float before = scene->smoothDt;
  clock.setElapsed(13000);
  advanceClock(*scene, clock);
  EXPECT_EQ(scene->frameDt, 1.0f);
  EXPECT_FLOAT_EQ(scene->smoothDt, before + 0.1f * (1.0f - before));
  // The reading of 13 s is 3 s after now. The step is cut to 1 s and now is put half a second
  // before the reading, at 12.5, so the next reading gives 13.04 - 12.5 = 0.54.
  EXPECT_DOUBLE_EQ(scene->now, 12.5);
  clock.setElapsed(13040);
  advanceClock(*scene, clock);
  EXPECT_FLOAT_EQ(scene->frameDt, 0.54f);  // measured from half a second before
}

TEST(FlockClockStep, NowIsWholeMilliseconds) {
  auto scene = makeScene();
  ManualClock clock;
  clock.setElapsed(40);
  advanceClock(*scene, clock);
  EXPECT_FLOAT_EQ(scene->frameDt, 0.04f);
  // Smoothing takes a tenth of the new step and nine tenths of the old value, which starts at
  // 0.05: 0.004 + 0.045 = 0.049.
  EXPECT_FLOAT_EQ(scene->smoothDt, 0.04f * 0.1f + 0.05f * 0.9f);
  EXPECT_DOUBLE_EQ(scene->now, 0.04);
}

}  // namespace
}  // namespace corvane
