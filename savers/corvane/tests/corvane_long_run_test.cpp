// The flock at its busiest for a long run (40 000 frames, about a minute), built with the
// native sanitizers: 200 birds with trails of up to 400 entries, the director's outline passes,
// and the load control driven both ways by a stepped clock that alternates fast and slow
// stretches. AddressSanitizer fails the run on any access outside the rings and arrays,
// LeakSanitizer at exit on anything dropped; the test checks that no storage is allocated again
// while the flock runs and that every count stays in its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/director.h"
#include "core/flock_drawing.h"
#include "scene_fixture.h"

namespace corvane {
namespace {

// 100 000 frames take about 140 s of processor time in the sanitized build; this many fit
// in about a minute.
constexpr int Frames = 40'000;
// Fast frames let the load control grow the flock, slow ones make it shrink: a stretch of
// each per cycle, long enough to reach the limits from either end.
constexpr int CycleFrames = 8'000;
constexpr int FastFrames = 5'000;
constexpr int FastMilliseconds = 10;
constexpr int SlowMilliseconds = 100;
// Drawing the whole flock every frame would take the run far beyond its minute under the
// sanitizers; every seventh frame still draws the flock in every state it passes through.
constexpr int DrawEvery = 7;
// What the load control reaches in a stretch (measured over the run, with room to spare).
constexpr int MostBirdsWhenFast = 100;
constexpr int LongestTrailWhenFast = 150;
constexpr int FewestBirdsWhenSlow = 20;
constexpr int ShortestTrailWhenSlow = 60;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(CorvaneLongRun, TheBusiestFlockRunsFortyThousandFramesWithinItsMemory) {
  auto scene = testing::makeScene(20261216);
  ManualClock clock(20261216);
  scene->maxBirds = MemberCapacity;
  scene->minBirds = MemberCapacity / 2;
  scene->activeBirds = MemberCapacity;
  scene->maxTrail = TrailCapacity;
  scene->trailTarget = TrailCapacity;
  startOutlinePass(*scene);

  std::vector<const TrailRing*> rings;
  for (const FlockMember& m : scene->members) rings.push_back(m.trail.get());
  FlockDrawing drawing;
  const std::size_t stepRoom = drawing.steps.capacity();
  const std::size_t ribbonRoom = drawing.ribbons.capacity();
  const std::size_t headRoom = drawing.heads.capacity();

  int outlinePasses = 0;
  // Per cycle: the most birds and longest trail of its fast stretch, the fewest birds and
  // shortest trail of its slow one.
  struct Extremes {
    int mostBirds = 0, longestTrail = 0;
    int fewestBirds = MemberCapacity, shortestTrail = TrailCapacity;
  };
  std::vector<Extremes> cycles(Frames / CycleFrames + 1);
  FlockMode lastMode = scene->mode;
  for (int frame = 1; frame <= Frames; ++frame) {
    clock.advance(frame % CycleFrames < FastFrames ? FastMilliseconds : SlowMilliseconds);
    advanceClock(*scene, clock);
    runDirector(*scene);
    updateFlock(*scene);
    if (frame % DrawEvery == 0) buildFlockDrawing(*scene, drawing);

    outlinePasses += lastMode == FlockMode::Flocking && scene->mode == FlockMode::Outline;
    lastMode = scene->mode;
    const int birds = scene->activeBirds;
    const int trail = scene->members[0].trailLength;
    ASSERT_TRUE(birds >= 10 && birds <= MemberCapacity) << "frame " << frame << ": " << birds << " birds";
    ASSERT_TRUE(trail >= 1 && trail <= TrailCapacity) << "frame " << frame << ": trail " << trail;
    ASSERT_LE(scene->maxBirds, MemberCapacity);
    ASSERT_LE(scene->maxTrail, TrailCapacity);
    ASSERT_TRUE(scene->pathCursor >= 0 && scene->pathCursor < PathCapacity);
    Extremes& cycle = cycles[static_cast<std::size_t>(frame / CycleFrames)];
    if (frame % CycleFrames < FastFrames) {
      cycle.mostBirds = std::max(cycle.mostBirds, birds);
      cycle.longestTrail = std::max(cycle.longestTrail, trail);
    } else {
      cycle.fewestBirds = std::min(cycle.fewestBirds, birds);
      cycle.shortestTrail = std::min(cycle.shortestTrail, trail);
    }
    if (frame % 1000 == 0) {
      for (int b = 0; b < MemberCapacity; ++b) {
        const FlockMember& m = scene->members[static_cast<std::size_t>(b)];
        ASSERT_EQ(m.trail.get(), rings[static_cast<std::size_t>(b)]) << "bird " << b << "'s ring was replaced";
        ASSERT_EQ(m.trailLength, trail) << "the birds' trails differ in length";
        ASSERT_TRUE(m.trailHead >= 0 && m.trailHead < TrailCapacity);
        ASSERT_TRUE(Finite(m.position) && Finite(m.velocity)) << "bird " << b << " at frame " << frame;
      }
    }
  }

  // The drawing never needed more room than it reserved for the biggest flock.
  EXPECT_EQ(drawing.steps.capacity(), stepRoom);
  EXPECT_EQ(drawing.ribbons.capacity(), ribbonRoom);
  EXPECT_EQ(drawing.heads.capacity(), headRoom);
  // The director started passes of its own, and the load control went both ways in every
  // cycle: up to a big flock with long trails while frames were fast, down to a few birds
  // with short trails while they were slow.
  std::printf("%d outline passes\n", outlinePasses);
  EXPECT_GE(outlinePasses, 5);
  for (std::size_t k = 1; k + 1 < cycles.size(); ++k) {
    const Extremes& cycle = cycles[k];
    std::printf("cycle %zu: fast %d birds, trail %d; slow %d birds, trail %d\n", k, cycle.mostBirds, cycle.longestTrail,
                cycle.fewestBirds, cycle.shortestTrail);
    EXPECT_GE(cycle.mostBirds, MostBirdsWhenFast) << "cycle " << k;
    EXPECT_GE(cycle.longestTrail, LongestTrailWhenFast) << "cycle " << k;
    EXPECT_LE(cycle.fewestBirds, FewestBirdsWhenSlow) << "cycle " << k;
    EXPECT_LE(cycle.shortestTrail, ShortestTrailWhenSlow) << "cycle " << k;
  }
}

}  // namespace
}  // namespace corvane
