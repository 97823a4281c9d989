// The fireworks for a long run on a screen of the largest size class, built with the native sanitizers:
// AddressSanitizer fails the run on any access outside a slot's particles and trail rings or
// the canvas, LeakSanitizer at exit on anything dropped. The show programme cycles through its
// rush of short pauses many times, so every slot is busy at once again and again; each slot's
// counts must stay in their ranges all the while, and every burst must be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "pyrelle_scene.h"
#include "raster_canvas.h"

namespace pyrelle {
namespace {

// The largest size class, whose show has the shortest pauses between bursts, keeps the most
// slots busy; a frame's cost is in the particles, not in the canvas's size.
constexpr int W = 1400;
constexpr int H = 1000;
constexpr int Frames = 100'000;

bool Busy(const FireworkSlot& slot) { return !slot.idle && slot.particleCount > 0; }

TEST(PyrelleLongRun, SixteenBusySlotsRunAHundredThousandFramesWithinTheirRecords) {
  auto scene = std::make_unique<PyrelleScene>();
  savers::RasterCanvas canvas(W, H);
  SetUpScreen(*scene, 20261216, {0, 0, W, H}, &canvas);

  int glowFrames = 0;
  int allBusyFrames = 0;  // seldom: a slot is idle from its particles' end to its next launch
  int mostBusy = 0;
  std::array<int, SlotCount> launches{};
  int drawnFrames = 0;
  std::array<int, SlotCount> lastFrame{};
  for (int frame = 1; frame <= Frames; ++frame) {
    const bool glowFrame = scene->glow.running;
    glowFrames += glowFrame;
    RunFrame(*scene, &canvas);
    int busy = 0;
    for (int s = 0; s < SlotCount; ++s) {
      const FireworkSlot& slot = scene->fireworks.slots[static_cast<std::size_t>(s)];
      ASSERT_TRUE(slot.particleCount >= 0 && slot.particleCount <= ParticleCapacity)
          << "frame " << frame << " slot " << s << ": " << slot.particleCount << " particles";
      ASSERT_TRUE(slot.tailCount >= 0 && slot.tailCount <= ParticleCapacity);
      ASSERT_TRUE(slot.trailLength >= 0 && slot.trailLength <= TrailCapacity);
      ASSERT_TRUE(slot.ringIndex >= 0 && slot.ringIndex < std::max(slot.trailLength, 1));
      for (int value : slot.colour) ASSERT_TRUE(value >= 0 && value <= 255) << "frame " << frame;
      launches[static_cast<std::size_t>(s)] += slot.frame < lastFrame[static_cast<std::size_t>(s)];
      lastFrame[static_cast<std::size_t>(s)] = slot.frame;
      busy += Busy(slot);
    }
    const ShowState& show = scene->fireworks.show;
    ASSERT_TRUE(show.showFrame >= 0 && show.showFrame < 4400);
    if (!glowFrame) {
      ASSERT_GT(show.launchInterval, 0);
    }
    allBusyFrames += busy == SlotCount;
    mostBusy = std::max(mostBusy, busy);
    if (frame % 1000 == 0) {
      const auto& pixels = canvas.pixels();
      drawnFrames += std::any_of(pixels.begin(), pixels.end(), [](savers::Colour c) { return c != savers::Black; });
    }
  }

  const int fewestLaunches = *std::min_element(launches.begin(), launches.end());
  std::printf(
      "glow %d frames, all sixteen busy in %d frames, at least %d launches per slot, "
      "drawn at %d of %d checks\n",
      glowFrames, allBusyFrames, fewestLaunches, drawnFrames, Frames / 1000);
  EXPECT_GT(glowFrames, 0);
  EXPECT_LT(glowFrames, Frames / 10);
  EXPECT_EQ(mostBusy, SlotCount);
  // Every slot goes through its whole cycle again and again: at least a burst every 1000
  // frames (about 270 each were measured).
  EXPECT_GE(fewestLaunches, Frames / 1000);
  EXPECT_GT(drawnFrames, Frames / 1000 / 2);
}

}  // namespace
}  // namespace pyrelle
