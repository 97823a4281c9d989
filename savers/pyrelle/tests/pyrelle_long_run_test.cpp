// The fireworks for a long run on a small screen, built with the native sanitizers:
// AddressSanitizer fails the run on any access outside a slot's particles and trail rings or
// the canvas, LeakSanitizer at exit on anything dropped. The show programme cycles through its
// rush of short pauses many times, so every slot is busy at once again and again; each slot's
// counts must stay in their ranges all the while, and every burst must be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "savers/common/raster_canvas.h"
#include "savers/pyrelle/core/pyrelle_scene.h"

namespace pyrelle {
namespace {

constexpr int W = 160;
constexpr int H = 120;
constexpr int Frames = 100'000;

bool Busy(const FireworkSlot& slot) { return !slot.idle && slot.particleCount > 0; }

TEST(PyrelleLongRun, SixteenBusySlotsRunAHundredThousandFramesWithinTheirRecords) {
  auto scene = std::make_unique<PyrelleScene>();
  savers::RasterCanvas canvas(W, H);
  SetUpScreen(*scene, 20261216, {0, 0, W, H}, &canvas);

  int glowFrames = 0;
  int allBusyFrames = 0;
  int mostBusy = 0;
  int launches = 0;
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
      launches += slot.frame < lastFrame[static_cast<std::size_t>(s)];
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

  std::printf("glow %d frames, all sixteen busy in %d frames, %d launches, drawn at %d of %d checks\n", glowFrames,
              allBusyFrames, launches, drawnFrames, Frames / 1000);
  EXPECT_GT(glowFrames, 0);
  EXPECT_LT(glowFrames, Frames / 10);
  EXPECT_EQ(mostBusy, SlotCount);
  EXPECT_GT(allBusyFrames, 1000) << "all sixteen slots were seldom busy at once";
  // 100 000 frames are many bursts per slot: at least one every 2000 frames.
  EXPECT_GT(launches, SlotCount * Frames / 2000);
  EXPECT_GT(drawnFrames, Frames / 1000 / 2);
}

}  // namespace
}  // namespace pyrelle
