/*
 * Checks the director, which fires timed random events and fits flock size and trail length to the
 * frame time, and the hue conversion beside it. The event tests start from a scene whose timers
 * stand at 100 s, push one timer into the past, seed the shared random generator so that the
 * wanted draws come out, run one director frame and read the scene back. The load control tests
 * set smoothDt by hand instead of running a clock. The long run at the end steps clock, director
 * and motion together, in the order a frame needs them.
 */
#include "core/director.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/flock_random.h"
#include "runtime_random.h"
#include "scene_fixture.h"

namespace corvane {
namespace {

using testing::makeScene;
using testing::seedWhere;

// A scene whose director has run its first frame at now = 100 s.
std::unique_ptr<FlockScene> startedScene() {
  auto scene = makeScene();
  scene->now = 100.0;
  // This first call just stamps the timers with now, so afterwards no event has time behind it and
  // a test can make a single one due.
  runDirector(*scene);
  return scene;
}

// Makes one event due by putting its timer just far enough in the past.
void makeDue(FlockScene& scene, DirectorEvent e, float gap) {
  // A timer holds the second its gap is counted from. For a gap of 60 at now = 100 this stores
  // 39.5, leaving 60.5 s elapsed; the extra half second matters because an event is due strictly
  // after its gap.
  scene.director.timer(e) = static_cast<float>(scene.now) - gap - 0.5f;
}

TEST(Director, NothingIsDueOnTheFirstFrame) {
  auto scene = makeScene();
  scene->now = 100.0;
  const Vec3 colour = scene->members[0].colour;
  const int birds = scene->activeBirds;
  runtime::srand(99);
  runDirector(*scene);
  for (float t : scene->director.timers) EXPECT_EQ(t, 100.0f);
  EXPECT_EQ(scene->members[0].colour, colour);
  EXPECT_EQ(scene->activeBirds, birds);
  // If runDirector had taken even one number, next would be a later one of the sequence and differ
  // from the first number after a fresh srand(99).
  const int next = runtime::rand();
  runtime::srand(99);
  EXPECT_EQ(next, runtime::rand()) << "the first frame draws nothing";
}

TEST(Director, AnEventExactlyAtItsGapIsNotDue) {
  auto scene = startedScene();
  // The elapsed time is 100 - 94 = 6 s, and both values are exact in a float, so rounding cannot
  // tip the comparison. The untouched generator below shows that the event did not even draw for
  // its chance.
  scene->director.timer(DirectorEvent::FlockColour) = static_cast<float>(scene->now) - 6.0f;
  runtime::srand(5);
  runDirector(*scene);
  const int next = runtime::rand();
  runtime::srand(5);
  EXPECT_EQ(next, runtime::rand());
}

TEST(Director, OutlinePassStartsOnlyOutsideOutlineMode) {
  auto scene = startedScene();
  makeDue(*scene, DirectorEvent::OutlinePass, 60.0f);
  // The lambda repeats the draw a due outline pass makes, a chance of one in 20. Such a lambda has
  // to match the director's draws in range and order, or the seed it accepts leads to another
  // outcome.
  seedWhere([] { return randomInt(20) == 0; });
  runDirector(*scene);
  ASSERT_EQ(scene->mode, FlockMode::Outline);
  EXPECT_EQ(scene->pathCursor, 0);
  EXPECT_EQ(scene->director.timer(DirectorEvent::OutlinePass), 100.0f);
  for (int b = 0; b < scene->activeBirds; ++b) {
    EXPECT_EQ(scene->members[static_cast<std::size_t>(b)].radius, 10.0f);
    // The length of the drift is fixed but its components are left open, so the test does not
    // depend on the direction a bird's trail takes.
    EXPECT_NEAR(length(scene->members[static_cast<std::size_t>(b)].drift), 0.2f, 1e-6f);
  }

  // Due again with the chance hitting, but a pass is running: the timer stays.
  makeDue(*scene, DirectorEvent::OutlinePass, 60.0f);
  const float timer = scene->director.timer(DirectorEvent::OutlinePass);
  seedWhere([] { return randomInt(20) == 0; });
  runDirector(*scene);
  EXPECT_EQ(scene->director.timer(DirectorEvent::OutlinePass), timer);
}

TEST(Director, DriftPatternZeroDuringAPassStopsEveryTrail) {
  auto scene = startedScene();
  startOutlinePass(*scene);
  makeDue(*scene, DirectorEvent::DriftChange, 10.0f);
  // Two draws in a row decide this: one in 50 that the drift changes at all, then pattern 0 out of
  // 8. The loop below covers the whole member array, not just the active birds.
  seedWhere([] { return randomInt(50) == 0 && randomInt(8) == 0; });
  runDirector(*scene);
  for (const FlockMember& m : scene->members) EXPECT_EQ(m.drift, Vec3{});
}

TEST(Director, TeleportMovesTheChosenBirdAndAllAfterItToTheCameraDepth) {
  auto scene = startedScene();
  makeDue(*scene, DirectorEvent::Teleport, 20.0f);
  const int birds = scene->activeBirds;
  int first = -1;
  seedWhere([&] {
    // The draws follow the director's order: the chance, two coordinates, then the index of the
    // first bird to move. The coordinates go unused here but must be drawn, since they stand
    // before the index in the sequence.
    if (randomInt(50) != 0) return false;
    randomSigned(100.0f);
    randomSigned(100.0f);
    first = randomInt(birds);
    // Index 0 is refused so that a bird before the chosen one exists to be checked as unmoved.
    return first > 0;
  });
  runDirector(*scene);
  EXPECT_NE(scene->members[static_cast<std::size_t>(first - 1)].position.z, 500.0f);
  for (int i = first; i < MemberCapacity; ++i) {
    const FlockMember& m = scene->members[static_cast<std::size_t>(i)];
    EXPECT_EQ(m.position.z, 500.0f);
    // Slot 123 and point 4 are a sample: the trail is refilled with the new position, so no ribbon
    // stretches from the old place to the new one.
    EXPECT_EQ(m.trail->point(123, 4), m.position);
  }
}

TEST(Director, HueCycleColoursTheWholeFlock) {
  auto scene = startedScene();
  makeDue(*scene, DirectorEvent::HueCycle, 10.0f);
  seedWhere([] { return randomInt(50) == 0; });
  runDirector(*scene);
  ASSERT_TRUE(scene->director.hueCycle);
  EXPECT_EQ(scene->members[0].colour, scene->members[199].colour);
}

TEST(LoadControl, SlowFramesCutBirdsAtOnceAndParkThemAtTheLastMember) {
  auto scene = startedScene();
  scene->activeBirds = 12;
  scene->smoothDt = 0.25f;
  scene->director.fastFrames = 7;
  scene->members[199].position = {1.0f, 2.0f, 3.0f};
  scene->members[199].velocity = {4.0f, 5.0f, 6.0f};
  runDirector(*scene);
  EXPECT_EQ(scene->activeBirds, 10);
  // Going from 12 to 10 birds drops indices 10 and 11. Both take position and velocity from member
  // 199, trail included, while bird 12, which was inactive already, keeps its place.
  for (int i : {10, 11}) {
    const FlockMember& m = scene->members[static_cast<std::size_t>(i)];
    EXPECT_EQ(m.position, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(m.velocity, (Vec3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(m.trail->point(77, 1), m.position);
  }
  EXPECT_NE(scene->members[12].position, (Vec3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(scene->director.fastFrames, 0);
  // The bird limits fall from 100 to 98, with the minimum at half of that, 49. The trail target
  // and its limit each lose one, from 160 and 200.
  EXPECT_EQ(scene->maxBirds, 98);
  EXPECT_EQ(scene->minBirds, 49);
  EXPECT_EQ(scene->trailTarget, 159);
  EXPECT_EQ(scene->maxTrail, 199);
}

TEST(LoadControl, TenthFastFrameGrowsTheFlock) {
  auto scene = startedScene();
  scene->smoothDt = 0.02f;
  const int birds = scene->activeBirds;
  // Nine fast frames are counted without effect; the tenth grows the flock and sets the counter
  // back to 0.
  for (int frame = 1; frame < 10; ++frame) runDirector(*scene);
  EXPECT_EQ(scene->minBirds, 25);
  EXPECT_EQ(scene->director.fastFrames, 9);
  runDirector(*scene);
  EXPECT_EQ(scene->minBirds, 26);
  // The maximum is set to twice the new minimum, 2 * 26 = 52, so it can drop from its starting 100
  // while the flock itself grows by one.
  EXPECT_EQ(scene->maxBirds, 52);
  EXPECT_EQ(scene->activeBirds, birds + 1);
  EXPECT_EQ(scene->trailTarget, 161);
  EXPECT_EQ(scene->maxTrail, 201);
  EXPECT_EQ(scene->director.fastFrames, 0);
}

TEST(LoadControl, FramesInsideTheBandChangeNothing) {
  auto scene = startedScene();
  scene->smoothDt = 0.045f;
  scene->director.fastFrames = 4;
  const int birds = scene->activeBirds;
  runDirector(*scene);
  EXPECT_EQ(scene->activeBirds, birds);
  EXPECT_EQ(scene->maxBirds, 100);
  EXPECT_EQ(scene->maxTrail, 200);
  // A frame between the fast and slow limits neither adds to the count nor clears it, unlike a
  // slow frame, which resets it.
  EXPECT_EQ(scene->director.fastFrames, 4);
}

TEST(LoadControl, FastFramesDuringAPassDoNotCount) {
  auto scene = startedScene();
  scene->mode = FlockMode::Outline;
  scene->smoothDt = 0.02f;
  runDirector(*scene);
  EXPECT_EQ(scene->director.fastFrames, 0);
}

// The expected target is min(150, max(cursor, target)) in the listed cases: 90 against 100 stays
// 100, and 200 against 160 gives 150, so the cap also shortens a target that was already longer.
struct PassTrailCase {
  int cursor;
  int target;
  int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failure prints the raw bytes of the case.
void PrintTo(const PassTrailCase& c, std::ostream* os) { *os << "cursor " << c.cursor << " target " << c.target; }

class PassTrailTarget : public ::testing::TestWithParam<PassTrailCase> {};

TEST_P(PassTrailTarget, FollowsTheCursorUpTo150) {
  auto scene = startedScene();
  scene->mode = FlockMode::Outline;
  scene->pathCursor = GetParam().cursor;
  scene->trailTarget = GetParam().target;
  runDirector(*scene);
  EXPECT_EQ(scene->trailTarget, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PassTrailTarget,
                         ::testing::Values(PassTrailCase{120, 100, 120}, PassTrailCase{90, 100, 100},
                                           PassTrailCase{200, 100, 150}, PassTrailCase{200, 160, 150}));

TEST(TrailStep, AllMembersMoveOneStepTowardsTheTarget) {
  auto scene = startedScene();
  scene->trailTarget = 170;
  runDirector(*scene);
  // Lengths start at 160 and move by one entry a frame, however far the target is: 161 towards
  // 170, then back to 160 towards 150.
  for (const FlockMember& m : scene->members) EXPECT_EQ(m.trailLength, 161);
  scene->trailTarget = 150;
  runDirector(*scene);
  EXPECT_EQ(scene->members[199].trailLength, 160);
}

// Hue is counted in whole turns, so 1 is the full circle, and values outside 0 to 1 wrap round.
struct HueCase {
  const char* name;
  float hue;
  float saturation;
  float lightness;
  Rgb expected;
};

void PrintTo(const HueCase& c, std::ostream* os) { *os << c.name; }

class HueColour : public ::testing::TestWithParam<HueCase> {};

TEST_P(HueColour, Converts) {
  const HueCase& c = GetParam();
  const Rgb rgb = hueColour(c.hue, c.saturation, c.lightness);
  EXPECT_NEAR(rgb.red, c.expected.red, 1e-3f);
  EXPECT_NEAR(rgb.green, c.expected.green, 1e-3f);
  EXPECT_NEAR(rgb.blue, c.expected.blue, 1e-3f);
}

// Lightness 128/255 leaves the base colour alone; saturation just under 1 keeps it pure.
constexpr float Mid = 128.0f / 255.0f;
// Exactly 1 is treated as grey, as the SaturationOneIsGrey case shows; the tiny shortfall here
// disappears in the test's tolerance of 1e-3.
constexpr float Pure = 0.99999f;
constexpr float Sextant = 1.0f / 6.0f;

// Half sextants put the changing channel at 0.5: 1.5 sextants is a quarter turn and gives (0.5, 1,
// 0). Below Mid the channels scale down, 64 / 128 = 0.5; above it they move towards 1, so a 0
// becomes (191.5 - 128) / 128 = 0.4961.
INSTANTIATE_TEST_SUITE_P(
    Cases, HueColour,
    ::testing::Values(HueCase{"Red", 0.0f, Pure, Mid, {1.0f, 0.0f, 0.0f}},
                      HueCase{"Orange", Sextant / 2, Pure, Mid, {1.0f, 0.5f, 0.0f}},
                      HueCase{"Chartreuse", 1.5f * Sextant, Pure, Mid, {0.5f, 1.0f, 0.0f}},
                      HueCase{"SpringGreen", 2.5f * Sextant, Pure, Mid, {0.0f, 1.0f, 0.5f}},
                      HueCase{"Azure", 3.5f * Sextant, Pure, Mid, {0.0f, 0.5f, 1.0f}},
                      HueCase{"Violet", 4.5f * Sextant, Pure, Mid, {0.5f, 0.0f, 1.0f}},
                      HueCase{"Rose", 5.5f * Sextant, Pure, Mid, {1.0f, 0.0f, 0.5f}},
                      HueCase{"NegativeHueWraps", -Sextant / 2, Pure, Mid, {1.0f, 0.0f, 0.5f}},
                      HueCase{"HueAboveOneWraps", 1.0f + Sextant / 2, Pure, Mid, {1.0f, 0.5f, 0.0f}},
                      HueCase{"SaturationOneIsGrey", Sextant / 2, 1.0f, Mid, {Mid, Mid, Mid}},
                      HueCase{"DarkHalvesTheChannels", 0.0f, Pure, 64.0f / 255.0f, {0.5f, 0.0f, 0.0f}},
                      HueCase{"LightMovesTowardsWhite", 0.0f, Pure, 191.5f / 255.0f, {1.0f, 0.4961f, 0.4961f}}),
    testing::CaseName());

TEST(HueColour, NegativeHueCycleWrapsEveryFrame) {
  float hue = 0.5f;
  for (int frame = 0; frame < 200; ++frame, hue -= 0.01f) {
    const Rgb c = hueColour(hue, 0.9f, 0.5f);
    // A whole turn more must give the same colour. Hue runs from 0.5 to about -1.49, so near the
    // end both arguments are negative and wrapping by a single turn would not be enough.
    const Rgb turned = hueColour(hue + 1.0f, 0.9f, 0.5f);
    ASSERT_NEAR(c.red, turned.red, 1e-3f) << hue;
    ASSERT_NEAR(c.green, turned.green, 1e-3f) << hue;
    ASSERT_NEAR(c.blue, turned.blue, 1e-3f) << hue;
  }
  EXPECT_LT(hue, 0.0f);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Several minutes of frames, slow and fast in turn, with every event firing now and
// then: the counts stay inside the fixed capacities and the flock stays finite.
TEST(DirectorLongRun, KeepsEveryCountInsideItsCapacity) {
  // The seed fixes the random draws and so the events that fire; the closing check for an outline
  // pass relies on that.
  auto scene = testing::makeScene(20261216);
  ManualClock clock;
  bool sawOutline = false;
  for (int frame = 0; frame < 2500; ++frame) {
    // Blocks of 300 frames take 15, 45 and 120 ms in turn: fast, inside the band, then slow, so
    // the load control is driven both ways.
    const int phase = (frame / 300) % 3;
    clock.advance(phase == 0 ? 15 : phase == 1 ? 45 : 120);
    if (frame == 1700) clock.advance(3000);  // a stall
    advanceClock(*scene, clock);
    runDirector(*scene);
    updateFlock(*scene);
    sawOutline = sawOutline || scene->mode == FlockMode::Outline;

    ASSERT_GE(scene->activeBirds, 10) << frame;
    ASSERT_LE(scene->activeBirds, MemberCapacity) << frame;
    ASSERT_LE(scene->trailTarget, TrailCapacity) << frame;
    ASSERT_GE(scene->members[0].trailLength, 1) << frame;
    ASSERT_LE(scene->members[0].trailLength, TrailCapacity) << frame;
    // Record 295 is the last one a pass visits; the cursor must be back at 0 before it could point
    // at the end record.
    ASSERT_LT(scene->pathCursor, 296) << frame;
    ASSERT_LE(scene->frameDt, 1.0f) << frame;
    ASSERT_TRUE(std::isfinite(scene->members[0].position.x)) << frame;
  }
  EXPECT_TRUE(sawOutline);
}

}  // namespace
}  // namespace corvane
