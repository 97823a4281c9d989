/*
 * Checks the fireworks simulation from its size and launch rules up to whole shows. Small tests
 * call SizeClass, AdvanceShow, GenerateBurst, LaunchSlot and ChooseColour directly, then StepSlot
 * is run on slots placed by hand, and RunFireworksFrame is run for thousands of frames. The tests
 * share one global random generator, so nearly every exact expectation depends on a seed set just
 * beforehand and on the number and order of draws after it. Slots influence each other through the
 * follow-up request in the show state, which one launch leaves behind and a later idle slot
 * consumes.
 */
#include "fireworks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "raster_canvas.h"
#include "recording_canvas.h"
#include "runtime_random.h"
#include "tests/forwarding_canvas.h"

namespace pyrelle {
namespace {

using testing::RecordingCanvas;

// Width plus height is 1792, the largest sum that still gives size class 2, so a show on this area
// starts with a launch interval of 1000 - 2 * 100 = 800.
constexpr savers::Rect Screen{0, 0, 1024, 768};

// The show comes back unstepped, with its first-frame set-up still to run. A test that wants to
// start in the middle of the programme has to clear firstFrame itself, or AdvanceShow resets the
// slots and the interval.
std::unique_ptr<Fireworks> NewShow(const savers::Rect& client = Screen) {
  auto fireworks = std::make_unique<Fireworks>();
  SetClientArea(fireworks->show, client);
  return fireworks;
}

// The value the generator gives after `skipped` further draws from `seed`.
int DrawAfter(std::uint32_t seed, int skipped) {
  // This reseeds the generator the simulation draws from, so a caller must take its own next value
  // before calling here.
  runtime::srand(seed);
  for (int i = 0; i < skipped; ++i) runtime::rand();
  return runtime::rand();
}

// The class depends on the sum alone: 1120, 1400, 1792 and 2304 are the last sums of classes 0 to
// 3. Each limit is tried at its exact value and one above, for example 560 + 560 = 1120 gives 0
// and 561 + 560 = 1121 gives 1.
TEST(SizeClass, BoundariesOfWidthPlusHeight) {
  const struct {
    int width, height, expected;
  } cases[] = {
      {560, 560, 0},  {561, 560, 1},   {800, 600, 1},   {801, 600, 2},   {1024, 768, 2},
      {1025, 768, 3}, {1280, 1024, 3}, {1281, 1024, 4}, {1920, 1080, 4}, {0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizeClass({0, 0, c.width, c.height}), c.expected) << c.width << " x " << c.height;
  }
}

TEST(ShowProgramme, FirstFrameSetsEverySlotWaiting) {
  auto fireworks = NewShow();
  AdvanceShow(*fireworks);
  EXPECT_FALSE(fireworks->show.firstFrame);
  EXPECT_EQ(fireworks->show.showFrame, 1);
  EXPECT_EQ(fireworks->show.launchInterval, 800);
  for (const FireworkSlot& slot : fireworks->slots) {
    EXPECT_EQ(slot.state, SlotState::Shell);
    EXPECT_TRUE(slot.idle);
    EXPECT_EQ(slot.life, 225);
    EXPECT_THAT(slot.pause, ::testing::AllOf(::testing::Ge(0), ::testing::Lt(800)));
    // A waiting slot starts at or beyond its life of 225, so it is past the end of a burst and
    // only its pause is left to run. The spread of 80 frames adds to the spread of the pauses.
    EXPECT_THAT(slot.frame, ::testing::AllOf(::testing::Ge(225), ::testing::Lt(305)));
    EXPECT_EQ(slot.trailLength, 0);
  }
}

// The interval falls with the size class c in each part of the programme: 1000 - 100c from frame
// 0, 166 - 30c from 1200 and 1900 - 120c from 2800. Class 4 thus gives 600, 46 and 1420. The step
// from 4399 returns the counter to 0 and leaves the interval alone, and the step from 0 then sees
// the quiet value.
TEST(ShowProgramme, IntervalChangesAtItsFramesAndRepeats) {
  // {size class, show frame before the step, interval after it, show frame after it}
  const struct {
    int sizeClass, before, interval, after;
  } cases[] = {
      {0, 1198, 1000, 1199}, {0, 1199, 166, 1200},  {0, 2799, 1900, 2800}, {0, 4399, 1900, 0},
      {0, 0, 1000, 1},       {1, 1199, 136, 1200},  {2, 2799, 1660, 2800}, {3, 1199, 76, 1200},
      {4, 1199, 46, 1200},   {4, 2799, 1420, 2800}, {4, 0, 600, 1},
  };
  for (const auto& c : cases) {
    auto fireworks = NewShow();
    fireworks->show.firstFrame = false;
    fireworks->show.sizeClass = c.sizeClass;
    // Seeds the interval so that the steps to 1200 and 2800 have to change it. Before 2799 in
    // class 0 it holds 1000, for instance, and must come out as 1900.
    fireworks->show.launchInterval = c.before >= 2800 ? 1900 - 120 * c.sizeClass : 1000 - 100 * c.sizeClass;
    fireworks->show.showFrame = c.before;
    AdvanceShow(*fireworks);
    EXPECT_EQ(fireworks->show.launchInterval, c.interval) << "class " << c.sizeClass << " frame " << c.before;
    EXPECT_EQ(fireworks->show.showFrame, c.after) << "class " << c.sizeClass << " frame " << c.before;
  }
}

// Kind 14 has 14 bands and 237 particles, so it takes 14 + 237 = 251 draws. Kind 9 is the ring,
// with 1 + 3 * 28 = 85. Kinds 0 and 1 give one particle without drawing, and kind 15 gives none
// and leaves the generator untouched.
TEST(GenerateBurst, ParticleCountsAndDrawsPerKind) {
  // A sphere draws one value per band and one per particle; a ring one plus three per particle.
  const struct {
    int kind, particles, draws;
  } cases[] = {
      {1, 1, 0},   {3, 10, 13},    {4, 17, 21},    {5, 28, 33},    {6, 41, 47}, {7, 56, 63}, {8, 77, 85},
      {9, 28, 85}, {10, 119, 129}, {11, 146, 157}, {14, 237, 251}, {0, 1, 0},   {15, 0, 0},  // would need 274
                                                                                             // particles: more than a
                                                                                             // slot holds
  };
  const LaunchVector vector{300.0f, 200.0f, 5.0f, 0.5f, -1.5f, 0.0f};
  for (const auto& c : cases) {
    FireworkSlot slot;
    runtime::srand(77);
    EXPECT_EQ(GenerateBurst(c.kind, 2.0f, vector, slot), c.particles) << "kind " << c.kind;
    // Taken before DrawAfter reseeds the generator. If the burst used one draw more or less than
    // the table says, this value comes from another place in the sequence.
    const int next = runtime::rand();
    EXPECT_EQ(next, DrawAfter(77, c.draws)) << "kind " << c.kind;
    // All particles of a burst start at the launch point and differ only in speed. For kind 15 the
    // loop has nothing to check.
    for (int i = 0; i < c.particles; ++i) {
      EXPECT_EQ(slot.particles[i].x, 300.0f);
      EXPECT_EQ(slot.particles[i].y, 200.0f);
      EXPECT_EQ(slot.particles[i].z, 5.0f);
    }
  }
}

// With no pattern to add, the particle's speed is the launch vector's own, which is how a rocket
// gets its climb of -48.
TEST(GenerateBurst, SingleParticleFliesWithTheDrift) {
  FireworkSlot slot;
  const LaunchVector vector{10.0f, 20.0f, 0.0f, 0.5f, -48.0f, 0.0f};
  ASSERT_EQ(GenerateBurst(1, 1.0f, vector, slot), 1);
  EXPECT_EQ(slot.particles[0].vx, 0.5f);
  EXPECT_EQ(slot.particles[0].vy, -48.0f);
}

// The launch vector is all zero, so the measured speed comes from the pattern alone. It must lie
// within 5 percent of the scale for every particle, for example between 8.17 and 9.03 at scale
// 8.6.
TEST(GenerateBurst, SphereSpeedsScaleWithItsSize) {
  // The first band below the empty top one; its pattern speed lies within about scale of zero.
  const LaunchVector vector{0, 0, 0, 0, 0, 0};
  for (const float scale : {0.7f, 8.6f}) {
    FireworkSlot slot;
    runtime::srand(5);
    const int count = GenerateBurst(14, scale, vector, slot);
    for (int i = 0; i < count; ++i) {
      const Particle& p = slot.particles[i];
      const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
      EXPECT_LE(speed, scale * 1.05f) << i;
      EXPECT_GE(speed, scale * 0.95f) << i;
    }
  }
}

// The first seed (from 1) whose launch of a fresh slot in an empty show gives `kind`.
std::uint32_t SeedLaunching(int kind, Launch& launch, ShowState& show, FireworkSlot& slot) {
  // A launch changes both the request and the slot, so both are reset before each seed. On success
  // the launch, show and slot keep the state of the matching launch, which is what the callers go
  // on to check. If no seed matches, the failure is recorded and the test carries on with the last
  // attempt.
  for (std::uint32_t seed = 1; seed < 100000; ++seed) {
    show.followUp = {};
    slot = FireworkSlot{};
    runtime::srand(seed);
    launch = LaunchSlot(show, slot, 1000);
    if (launch.kind == kind) return seed;
  }
  ADD_FAILURE() << "no seed launches kind " << kind;
  return 0;
}

TEST(LaunchSlot, RingLeavesRingFollowUpThatTheNextIdleSlotTakesAtOnce) {
  auto fireworks = NewShow();
  ShowState& show = fireworks->show;
  FireworkSlot& ringSlot = fireworks->slots[0];
  Launch ring;
  SeedLaunching(9, ring, show, ringSlot);
  EXPECT_FLOAT_EQ(ring.scale, 3.1f);
  EXPECT_EQ(ringSlot.life, 162);
  EXPECT_EQ(ringSlot.trailLength, 12);
  EXPECT_TRUE(ringSlot.thick);
  ASSERT_TRUE(show.followUp.pending);
  EXPECT_EQ(show.followUp.type, FollowUpType::Ring);
  EXPECT_EQ(show.followUp.kind, 9);

  // A slot coming from a rocket relaunches at once but leaves the request alone.
  FireworkSlot& rocketSlot = fireworks->slots[1];
  rocketSlot.state = SlotState::Rocket;
  rocketSlot.idle = true;
  rocketSlot.frame = 3;
  // At frame 3 of a 500-frame pause an ordinary idle slot would go on waiting. The Rocket state is
  // what makes this one launch at once.
  rocketSlot.pause = 500;
  RecordingCanvas canvas;
  StepSlot(show, rocketSlot, 1000, canvas);
  EXPECT_EQ(rocketSlot.state, SlotState::RocketBurst);
  EXPECT_EQ(rocketSlot.frame, 0);
  ASSERT_TRUE(show.followUp.pending);

  FireworkSlot& next = fireworks->slots[2];
  next.state = SlotState::Shell;
  next.idle = true;
  next.frame = 3;
  // The pause is nowhere near over here either, so the launch in this step can only come from the
  // pending request.
  next.pause = 500;
  StepSlot(show, next, 1000, canvas);
  EXPECT_EQ(next.state, SlotState::RingFollowUp);
  EXPECT_FALSE(show.followUp.pending);
  EXPECT_FALSE(next.idle);
  EXPECT_EQ(next.life, 162);
  EXPECT_EQ(next.trailLength, 12);
  EXPECT_EQ(next.particleCount, 77);  // kind 8
  // the burst starts at the ring's centre (one frame of motion later) with the ring's drift
  const Particle& first = next.particles[0];
  // The step moves a particle by its old speed and then multiplies the speed by the drag of 0.97.
  // Dividing by 0.97 recovers the old speed, and subtracting it from the position gives the
  // starting point back.
  EXPECT_NEAR(first.x - (first.vx / 0.97f), ring.vector.x, 0.5f);
  EXPECT_NEAR(first.z - (first.vz / 0.97f), ring.vector.z, 0.5f);
}

// A follow-up is a smaller copy of the burst that asked for it. Kind 14 becomes 11, 10 and 9
// become 8, and 4 becomes 3, while 3 stays as it is. The two smallest keep their scale. The larger
// bursts draw one of three factors, so 8.6 gives 4.73, 4.3 or 7.74.
TEST(LaunchSlot, FollowUpKindAndScale) {
  const LaunchVector centre{400.0f, 250.0f, 0.0f, 0.2f, -1.0f, 0.0f};
  const struct {
    FollowUpType type;
    int storedKind;
    float storedScale;
    SlotState state;
    int kind;
    std::vector<float> scales;  // the scale is one of these
  } cases[] = {
      {FollowUpType::Ring, 9, 3.1f, SlotState::RingFollowUp, 8, {3.1f * 0.78f}},
      {FollowUpType::Ring, 4, 1.2f, SlotState::RingFollowUp, 3, {1.2f}},
      {FollowUpType::Burst, 4, 1.2f, SlotState::FollowUp, 3, {1.2f}},
      {FollowUpType::Burst, 3, 0.7f, SlotState::FollowUp, 3, {0.7f}},
      {FollowUpType::Burst, 14, 8.6f, SlotState::FollowUp, 11, {8.6f * 0.55f, 8.6f * 0.5f, 8.6f * 0.9f}},
      {FollowUpType::Burst, 10, 5.4f, SlotState::FollowUp, 8, {5.4f * 0.55f, 5.4f * 0.5f, 5.4f * 0.9f}},
  };
  for (const auto& c : cases) {
    // Several seeds are used because the scale factor and the life are random. The kind, state and
    // position must not depend on them.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
      auto fireworks = NewShow();
      ShowState& show = fireworks->show;
      show.followUp = {true, c.type, c.storedKind, c.storedScale, centre};
      FireworkSlot slot;
      runtime::srand(seed);
      const Launch launch = LaunchSlot(show, slot, 1000);
      EXPECT_EQ(slot.state, c.state);
      EXPECT_EQ(launch.kind, c.kind) << c.storedKind;
      EXPECT_THAT(c.scales, ::testing::Contains(::testing::FloatEq(launch.scale))) << c.storedKind;
      EXPECT_EQ(launch.vector.x, centre.x);
      EXPECT_EQ(launch.vector.vx, centre.vx);
      if (c.state == SlotState::RingFollowUp) {
        EXPECT_EQ(slot.life, 162);
      } else {
        EXPECT_THAT(slot.life, ::testing::AllOf(::testing::Ge(180), ::testing::Lt(195)));
      }
    }
  }
}

TEST(LaunchSlot, KindThreeShellLifeFollowsItsDriftStep) {
  // Worked out apart from the code: a fresh slot, interval 1000, a 1024 x 768 client. The life
  // drawn at the common start is 162, 180 or 225; a drift step of 3 or more shortens it to 162.
  const struct {
    std::uint32_t seed;
    int step, life;
  } cases[] = {
      {16, -3, 162}, {392, 3, 162}, {133, 10, 162}, {1082, -2, 225}, {54, 2, 180}, {58, 0, 225}, {12, 0, 162},
  };
  for (const auto& c : cases) {
    auto fireworks = NewShow();
    FireworkSlot slot;
    runtime::srand(c.seed);
    const Launch launch = LaunchSlot(fireworks->show, slot, 1000);
    ASSERT_EQ(launch.kind, 3) << "seed " << c.seed;
    EXPECT_FLOAT_EQ(launch.vector.vx, 0.1f * static_cast<float>(c.step)) << "seed " << c.seed;
    EXPECT_EQ(slot.life, c.life) << "seed " << c.seed;
    EXPECT_EQ(slot.state, SlotState::Shell);
  }
}

// The burst centre is taken from the rocket's only particle, moved 95 to the right and 110 up: 500
// + 95 = 595 and 300 - 110 = 190. Depth and sideways drift carry over unchanged.
TEST(LaunchSlot, RocketBurstsAboveWhereTheRocketStopped) {
  auto fireworks = NewShow();
  FireworkSlot slot;
  slot.state = SlotState::Rocket;
  slot.particles[0] = Particle{500.0f, 300.0f, 2.0f, 0.5f, -0.1f, 0.0f};
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    fireworks->show.followUp = {true, FollowUpType::Ring, 9, 3.1f, {}};
    // Each seed works on a copy, since launching overwrites the rocket particle that the burst
    // position is read from.
    FireworkSlot burst = slot;
    runtime::srand(seed);
    const Launch launch = LaunchSlot(fireworks->show, burst, 1000);
    EXPECT_EQ(burst.state, SlotState::RocketBurst);
    EXPECT_EQ(launch.kind, 14);
    EXPECT_THAT(launch.scale, ::testing::AnyOf(::testing::FloatEq(8.6f), ::testing::FloatEq(8.6f * 1.1f)));
    EXPECT_FLOAT_EQ(launch.vector.x, 595.0f);
    EXPECT_FLOAT_EQ(launch.vector.y, 190.0f);
    EXPECT_FLOAT_EQ(launch.vector.z, 2.0f);
    EXPECT_FLOAT_EQ(launch.vector.vx, 0.5f);
    EXPECT_THAT(burst.trailLength, ::testing::AnyOf(13, 64));
    // The life goes with the trail that was drawn: 300 frames for the long trail of 64 and 180 for
    // the trail of 13.
    EXPECT_EQ(burst.life, burst.trailLength == 64 ? 300 : 180);
    // the pending ring request is not this slot's to take; the burst may replace it with its own
    const FollowUpShell& followUp = fireworks->show.followUp;
    EXPECT_TRUE(followUp.pending);
    if (followUp.type == FollowUpType::Burst) {
      EXPECT_EQ(followUp.kind, 14);
      EXPECT_FLOAT_EQ(followUp.vector.x, 595.0f);
    } else {
      EXPECT_EQ(followUp.kind, 9);
    }
  }
}

TEST(LaunchSlot, RocketRisesFromBelowTheScreen) {
  auto fireworks = NewShow();
  FireworkSlot slot;
  Launch rocket;
  SeedLaunching(1, rocket, fireworks->show, slot);
  EXPECT_EQ(slot.state, SlotState::Rocket);
  EXPECT_EQ(slot.trailLength, 21);
  EXPECT_EQ(slot.life, 150);
  EXPECT_EQ(slot.pause, 0);
  EXPECT_TRUE(slot.thick);
  EXPECT_EQ(rocket.vector.vy, -48.0f);
  // The start is at least 1698, which is 930 below the bottom edge of 768. Drag of 0.97 a frame
  // limits a climb that begins at 48 to about 48 / 0.03 = 1600, so the depth of the start decides
  // how high on the screen the rocket ends.
  EXPECT_GE(rocket.vector.y, 1430.0f + 268.0f);
  EXPECT_GE(rocket.vector.x, 0.4f * 512.0f);
  EXPECT_LT(rocket.vector.x, 0.4f * 512.0f + 614.0f);
}

TEST(ChooseColour, RocketIsNearWhiteAndNeverHeatsUp) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    FireworkSlot slot;
    slot.state = SlotState::Rocket;
    slot.phaseLength = 17;
    runtime::srand(seed);
    ChooseColour(slot);
    EXPECT_THAT(slot.colour[Red], ::testing::AllOf(::testing::Gt(210), ::testing::Le(250)));
    EXPECT_EQ(slot.colour[Green], 250);
    EXPECT_EQ(slot.colour[Blue], 250);
    // With no channel marked for glowing the heat-up has nothing to raise, so the rocket keeps its
    // pale colour while it climbs.
    EXPECT_THAT(slot.glowMask, ::testing::Each(false));
    EXPECT_EQ(slot.accumulator[Red], static_cast<float>(slot.colour[Red]));
    EXPECT_EQ(slot.phaseLength, 17);
    EXPECT_FALSE(slot.flash);
  }
}

// ChooseColour reads the life and trail already stored in the slot and may lengthen the life, so
// it has to run after they are set. Only a whitening burst with a life of 225 can flash or be
// stretched to 380, and the stretch also needs the trail of 64.
TEST(ChooseColour, PhaseLengthByLifeAndFlash) {
  const int previous = 999;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    for (const int life : {162, 225}) {
      for (const int trailLength : {38, 64}) {
        FireworkSlot slot;
        slot.life = life;
        slot.trailLength = trailLength;
        // A value outside every range that can be drawn, so a phase length left alone can be told
        // from a new one.
        slot.phaseLength = previous;
        runtime::srand(seed);
        ChooseColour(slot);
        const bool whitens = slot.whitenMask[0] || slot.whitenMask[1] || slot.whitenMask[2];
        for (int c = 0; c < 3; ++c) {
          EXPECT_EQ(slot.accumulator[c], static_cast<float>(slot.colour[c]));
          EXPECT_THAT(slot.colour[c], ::testing::AllOf(::testing::Ge(0), ::testing::Le(255)));
        }
        // Compares the life passed in, not slot.life, because the call may already have raised the
        // latter to 380.
        if (!whitens || life < 225) {
          EXPECT_FALSE(slot.flash);
          EXPECT_THAT(slot.phaseLength, ::testing::AllOf(::testing::Gt(30), ::testing::Le(50)));
          EXPECT_EQ(slot.life, life);
        } else if (slot.life == 380) {
          EXPECT_EQ(trailLength, 64);
          EXPECT_THAT(slot.phaseLength, ::testing::AllOf(::testing::Gt(120), ::testing::Le(140)));
        } else if (slot.flash) {
          EXPECT_THAT(slot.phaseLength, ::testing::AllOf(::testing::Gt(55), ::testing::Le(75)));
        } else {
          EXPECT_EQ(slot.phaseLength, previous);  // neither flash nor long life draws no length
        }
      }
    }
  }
}

// A burst of ten still particles whose timeline is known: trail 12, life 162, pause 7,
// whitening from 52 after dimming in [12, 32) and a hold in [32, 52), fade from 70.
FireworkSlot TimedBurst() {
  FireworkSlot slot;
  slot.state = SlotState::Shell;
  slot.trailLength = 12;
  slot.life = 162;
  slot.pause = 7;
  slot.phaseLength = 40;
  slot.flash = true;
  slot.glowing = true;
  slot.thick = true;
  slot.particleCount = 10;
  slot.colour = {100, 100, 100};
  slot.accumulator = {100.0f, 100.0f, 100.0f};
  // Heating red only and whitening green only lets the test tell from the colour which phase is
  // acting, as blue moves only when all channels are dimmed or faded.
  slot.glowMask = {true, false, false};
  slot.whitenMask = {false, true, false};
  for (int i = 0; i < 10; ++i) slot.particles[i] = Particle{100.0f + 20.0f * i, 300.0f, 0, 0, 0, 0};
  return slot;
}

TEST(StepSlot, TimelineOfABurst) {
  auto fireworks = NewShow();
  FireworkSlot& slot = fireworks->slots[0];
  slot = TimedBurst();
  RecordingCanvas canvas;
  // What one step leaves behind. The whole run is recorded first so that the checks below can
  // compare neighbouring frames.
  struct Seen {
    std::array<int, 3> colour;
    int tailCount, particleCount;
    bool thickOff, erasing, idle;
  };
  std::vector<Seen> seen(1);  // index = frame
  for (int frame = 1; frame <= 181; ++frame) {
    StepSlot(fireworks->show, slot, 1000, canvas);
    ASSERT_EQ(slot.frame, frame);
    seen.push_back({slot.colour, slot.tailCount, slot.particleCount, slot.thickOff, slot.erasing, slot.idle});
  }
  using Colour = std::array<int, 3>;
  // The tail starts at frame 11, one before the trail length of 12, when the ring of stored points
  // has been filled once.
  EXPECT_EQ(seen[10].tailCount, 0);
  EXPECT_EQ(seen[11].tailCount, 10);
  // 100 + 11 * 3.7 = 140.7 shows as 140. The fractions have to survive from frame to frame, since
  // adding to the whole number each time would give 133.
  EXPECT_EQ(seen[11].colour, (Colour{140, 100, 100}));  // eleven heat-up steps of 3.7 in red
  EXPECT_EQ(seen[12].colour, (Colour{137, 97, 97}));    // dimming all channels
  // Twenty dimming steps of 3 take 60 from every channel: 140 becomes 80 and 100 becomes 40.
  EXPECT_EQ(seen[31].colour, (Colour{80, 40, 40}));
  EXPECT_EQ(seen[51].colour, (Colour{80, 40, 40}));  // hold, no more heat-up
  EXPECT_EQ(seen[52].colour, (Colour{80, 43, 40}));  // flash whitening in green
  // Eighteen whitening steps, frames 52 to 69, raise green from 40 to 103, about 3.5 a frame.
  EXPECT_EQ(seen[69].colour, (Colour{80, 103, 40}));
  EXPECT_EQ(seen[70].colour, (Colour{77, 100, 37}));  // fade wins over whitening
  EXPECT_FALSE(seen[146].thickOff);
  EXPECT_TRUE(seen[147].thickOff);
  EXPECT_EQ(seen[149].particleCount, 10);
  // The heads end one trail length before the life does, at 162 - 12 = 150, while the tail goes on
  // behind them.
  EXPECT_EQ(seen[150].particleCount, 0);
  EXPECT_FALSE(seen[161].erasing);
  EXPECT_TRUE(seen[162].erasing);
  EXPECT_EQ(seen[173].tailCount, 10);
  EXPECT_FALSE(seen[173].idle);
  // Erasing begins at 162 and needs one trail length to wipe the stored points, so the slot is
  // free at 162 + 12 = 174. It then waits out its pause of 7.
  EXPECT_TRUE(seen[174].idle);
  EXPECT_EQ(seen[174].tailCount, 0);
  EXPECT_EQ(seen[181].colour, (Colour{2, 1, 1}));  // the fade stops below 3

  StepSlot(fireworks->show, slot, 1000, canvas);  // frame 1 + pause + T + L = 182
  EXPECT_EQ(slot.frame, 0);
  EXPECT_FALSE(slot.idle);
  EXPECT_TRUE(slot.glowing);
  EXPECT_GT(slot.particleCount, 0);
}

TEST(StepSlot, StillHeadsAreDrawnOnceAndErasedAtTheEnd) {
  auto fireworks = NewShow();
  FireworkSlot& slot = fireworks->slots[0];
  slot = TimedBurst();
  slot.particleCount = 1;
  slot.particles[0] = Particle{500.0f, 300.0f, 0, 0, 0, 0};
  RecordingCanvas canvas;
  // Frame 174 is the life of 162 plus the trail of 12, the frame on which the slot turns idle and
  // all wiping must be done.
  for (int frame = 1; frame <= 174; ++frame) StepSlot(fireworks->show, slot, 1000, canvas);
  // The particle falls slowly under gravity; every pixel it lit is black again at the end.
  std::map<std::pair<int, int>, savers::Colour> screen;
  // Plots are replayed in order, so a later one replaces an earlier one and the map ends with the
  // final colour of each pixel.
  for (const auto& pixel : canvas.pixels) screen[{pixel.x, pixel.y}] = pixel.colour;
  ASSERT_FALSE(screen.empty());
  for (const auto& [point, colour] : screen) {
    EXPECT_EQ(colour, savers::Black) << point.first << "," << point.second;
  }
}

TEST(StepSlot, PendingFollowUpIsTakenByAnIdleSlotAtOnce) {
  auto fireworks = NewShow();
  fireworks->show.followUp = {true, FollowUpType::Burst, 4, 1.2f, {300, 200, 0, 0, 0, 0}};
  FireworkSlot& busy = fireworks->slots[0];
  busy = TimedBurst();
  FireworkSlot& idle = fireworks->slots[1];
  idle.idle = true;
  idle.frame = 5;
  idle.pause = 900;
  RecordingCanvas canvas;
  runtime::srand(3);
  // The busy slot is stepped first and must pass the request by, because taking it would cut off a
  // burst still on the screen.
  StepSlot(fireworks->show, busy, 1000, canvas);
  EXPECT_TRUE(fireworks->show.followUp.pending);
  EXPECT_EQ(busy.frame, 1);
  StepSlot(fireworks->show, idle, 1000, canvas);
  EXPECT_EQ(idle.state, SlotState::FollowUp);
  // The stored kind 4 is launched as kind 3, which has 10 particles.
  EXPECT_EQ(idle.particleCount, 10);
}

// A slot in mid-flight with its particles placed by hand; no timeline event is near.
FireworkSlot FlyingSlot(int trailLength, SlotState state) {
  FireworkSlot slot;
  slot.state = state;
  slot.trailLength = trailLength;
  slot.life = 300;
  slot.phaseLength = 100;
  slot.frame = 0;
  return slot;
}

// The weaker drag of 0.976 needs the trail of 64 and a state other than Rocket; everything else
// slows by 0.97.
TEST(StepSlot, DragByTrailLengthAndState) {
  const struct {
    int trailLength;
    SlotState state;
    float drag;
  } cases[] = {
      {64, SlotState::RocketBurst, 0.976f}, {64, SlotState::Shell, 0.976f}, {38, SlotState::Shell, 0.97f},
      {21, SlotState::Rocket, 0.97f},       {64, SlotState::Rocket, 0.97f},
  };
  for (const auto& c : cases) {
    auto fireworks = NewShow();
    FireworkSlot& slot = fireworks->slots[0];
    slot = FlyingSlot(c.trailLength, c.state);
    slot.particleCount = 1;
    slot.particles[0] = Particle{100.0f, 100.0f, 0.0f, 2.0f, 0.0f, 1.0f};
    RecordingCanvas canvas;
    StepSlot(fireworks->show, slot, 1000, canvas);
    EXPECT_EQ(slot.particles[0].x, 102.0f);  // moved before the speed changes
    EXPECT_EQ(slot.particles[0].vx, 2.0f * c.drag);
    // Gravity of 0.019 is added before the drag, so even the first gain in falling speed is
    // already reduced. The comparison is exact and depends on that order.
    EXPECT_EQ(slot.particles[0].vy, 0.019f * c.drag);
    EXPECT_EQ(slot.particles[0].vz, 1.0f * c.drag);
  }
}

TEST(StepSlot, EveryFourthFrameJittersEachParticleOnce) {
  auto fireworks = NewShow();
  FireworkSlot& slot = fireworks->slots[0];
  slot = FlyingSlot(38, SlotState::Shell);
  slot.particleCount = 2;
  slot.particles[0] = Particle{100.0f, 100.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  slot.particles[1] = Particle{200.0f, 100.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  RecordingCanvas canvas;
  runtime::srand(42);
  float vx = 1.0f;
  for (int frame = 1; frame <= 3; ++frame) {
    StepSlot(fireworks->show, slot, 1000, canvas);
    // Multiplied step by step like the simulation does, so that the rounding matches and the
    // speeds can be compared exactly.
    vx *= 0.97f;
  }
  EXPECT_EQ(slot.particles[0].vx, vx);
  StepSlot(fireworks->show, slot, 1000, canvas);
  // The jitter runs from -0.025 to 0.0245. Using the first and second draws of the seed also shows
  // that the three frames before drew nothing and that the particles draw in index order.
  const float j0 = 0.0005f * static_cast<float>(DrawAfter(42, 0) % 100) - 0.025f;
  const float j1 = 0.0005f * static_cast<float>(DrawAfter(42, 1) % 100) - 0.025f;
  // The jitter is added before the drag, as gravity is.
  EXPECT_EQ(slot.particles[0].vx, (vx + j0) * 0.97f);
  EXPECT_EQ(slot.particles[1].vx, (vx + j1) * 0.97f);
  EXPECT_EQ(slot.jitterFrame, 0);
}

TEST(StepSlot, ProjectionTruncatesTowardZeroAndShiftsByDepth) {
  // bottom 600: f = 1/800, so a point at y 400 with depth 10 shows 6 * (0.9 - 0.5) = 2.4 lower
  const struct {
    float x, y, z;
    TrailPoint stored;
  } cases[] = {
      {123.7f, 400.0f, 10.0f, {123, 402}},
      {123.7f, 400.0f, -10.0f, {123, 397}},
      {50.0f, -0.5f, 0.0f, {TrailPoint::OffCanvas, 0}},  // toward zero: row 0, not -1
      {-0.5f, 50.0f, 0.0f, {TrailPoint::OffCanvas, 50}},
      {799.9f, 599.9f, 0.0f, {799, 599}},
  };
  for (const auto& c : cases) {
    auto fireworks = NewShow({0, 0, 800, 600});
    FireworkSlot& slot = fireworks->slots[0];
    slot = FlyingSlot(38, SlotState::Shell);
    slot.particleCount = 1;
    // The particle is at rest and a step moves it before gravity changes its speed, so the first
    // stored point is the projection of exactly this position.
    slot.particles[0] = Particle{c.x, c.y, c.z, 0.0f, 0.0f, 0.0f};
    RecordingCanvas canvas;
    StepSlot(fireworks->show, slot, 1000, canvas);
    // A point counts as inside only from column 1 and row 1 on, so those at 0 are marked by
    // OffCanvas in x while y keeps its value. At the far edges 799 and 599 are still accepted.
    EXPECT_EQ(slot.trailPoint(0, slot.ringIndex), c.stored) << c.x << "," << c.y << "," << c.z;
  }
}

// A launch needs a client area at least 2 wide and 3 high. The sizes 1 x 100 and 100 x 2 fail on
// one side each, and 2 x 3 is the smallest that works.
TEST(RunFireworksFrame, TooSmallClientAreasLaunchNothing) {
  const struct {
    savers::Rect client;
    bool launches;
  } cases[] = {
      {{0, 0, 0, 0}, false},   {{0, 0, 1, 100}, false}, {{0, 0, 100, 2}, false},
      {{0, 0, -5, -5}, false}, {{0, 0, 2, 3}, true},    {{0, 0, 40, 30}, true},
  };
  for (const auto& c : cases) {
    auto fireworks = NewShow(c.client);
    RecordingCanvas canvas;
    runtime::srand(1);
    bool launched = false;
    // Long enough for every first wait: a slot starts at frame 225 or later and launches by 1 +
    // 999 + 225 = 1225 at the latest, which is at most 1000 steps.
    for (int frame = 0; frame < 1200 && !launched; ++frame) {
      RunFireworksFrame(*fireworks, canvas);
      // The trail length stays 0 until a slot's first launch, so it serves as the sign that
      // something was launched.
      for (const FireworkSlot& slot : fireworks->slots) launched = launched || slot.trailLength != 0;
    }
    EXPECT_EQ(launched, c.launches) << c.client.right << " x " << c.client.bottom;
    if (!c.launches) {
      EXPECT_TRUE(canvas.pixels.empty());
    }
  }
}

TEST(RunFireworksFrame, LongShowPlotsNearTheClientAreaAndUsesEveryLaunchState) {
  const savers::Rect client{0, 0, 320, 240};
  auto fireworks = NewShow(client);
  RecordingCanvas canvas;
  runtime::srand(2024);
  std::set<SlotState> states;
  // One full turn of the programme, so the quiet, rush and pause intervals all take part.
  for (int frame = 0; frame < 4400; ++frame) {
    RunFireworksFrame(*fireworks, canvas);
    for (const FireworkSlot& slot : fireworks->slots) {
      // Slots waiting for their first launch already hold the Shell state, and counting them would
      // hide a show that launches no shell.
      if (slot.trailLength != 0) states.insert(slot.state);
    }
    // Heads are drawn strictly inside; side pixels and their erasing may reach one pixel
    // further (the canvas clips them), also around the never-drawn corner a fresh trail holds.
    for (const auto& pixel : canvas.pixels) {
      ASSERT_TRUE(pixel.x >= -1 && pixel.x <= client.right && pixel.y >= -1 && pixel.y <= client.bottom)
          << pixel.x << "," << pixel.y << " in frame " << frame;
    }
    // Emptied every frame so that the bounds check covers only the new pixels and the record does
    // not grow through the whole show.
    canvas.clear();
  }
  EXPECT_EQ(states.size(), 5u);
  EXPECT_EQ(canvas.others, 0);
}

using savers::test_support::ForwardingCanvas;

TEST(RunFireworksFrame, TheMemoryCanvasGetsTheSamePixelsAsThePixelCalls) {
  // Canvases smaller and larger than the client area, so heads, side pixels and their wiping
  // meet every edge, and canvases too small for any point with all its neighbours on them.
  const struct {
    savers::Rect client;
    int width, height;
  } cases[] = {
      {{0, 0, 160, 120}, 150, 125},
      {{0, 0, 160, 120}, 161, 121},
      {{0, 0, 40, 30}, 2, 40},
      {{0, 0, 40, 30}, 3, 3},
  };
  for (const auto& c : cases) {
    savers::RasterCanvas direct(c.width, c.height);
    savers::RasterCanvas forwarded(c.width, c.height);
    ForwardingCanvas through(forwarded);
    auto first = NewShow(c.client);
    auto second = NewShow(c.client);
    for (int frame = 0; frame < 3000; ++frame) {
      // Both shows draw from the same generator, so it is set to the same seed before each of
      // them. Without the second call the shows would drift apart at the first draw.
      runtime::srand(static_cast<std::uint32_t>(frame) * 7919u + 1u);
      RunFireworksFrame(*first, direct);
      runtime::srand(static_cast<std::uint32_t>(frame) * 7919u + 1u);
      RunFireworksFrame(*second, through);
      // The buffers carry over from frame to frame, so a pixel drawn or wiped differently still
      // shows here unless it has since been painted over.
      if (frame % 100 == 99) {
        ASSERT_TRUE(direct.pixels() == forwarded.pixels()) << c.width << "x" << c.height << " frame " << frame;
      }
    }
  }
}

}  // namespace
}  // namespace pyrelle
