// The whole winter scene for 100 000 frames on a small screen with a window and the logo, built
// with the native sanitizers: AddressSanitizer fails the run on any access outside what the
// scene owns, LeakSanitizer at exit on any twig segment (the only records made while the saver
// runs) that was dropped without being freed.
//
// The screen is 64 x 168: a twentieth of its update height makes candles of height 8, the least
// that grows a body before it lights, and the logo, centred, reaches into it. The counts are the
// defaults' density on so small a screen many times over, so every element keeps busy.
#include "listed_windows.h"
#include "memory_registry.h"
#include "rain_scene.h"
#include "raster_canvas.h"
#include "raster_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace rain {
namespace {

constexpr int W = 64;
constexpr int H = 168;
constexpr int Frames = 100'000;

// A stem is at most 3/8 of the width long and branches at most once per W/24 of it, two
// branches each time, and branches never branch again: this many can wait at once.
constexpr std::size_t MostPendingBranches = 2 * ((W / 4 + W / 8) / (W / 24));

std::size_t CountCells(const SurfaceMap& map, std::int32_t code) {
  return static_cast<std::size_t>(std::count(map.cells().begin(), map.cells().end(), code));
}

TEST(RainLongRun, EveryElementRunsAHundredThousandFramesWithinItsMemory) {
  MemoryRegistry registry;
  registry.put("Sterne", "25");
  registry.put("Tannen", "3");
  registry.put("Kerzen", "4");
  registry.put("Tannentreffer", "10");
  registry.put("Flocken", "40");
  registry.put("Logo", "1");
  auto picture = std::make_shared<savers::RasterCanvas>(W, H);
  picture->fillRect({0, 0, W, H}, {58, 110, 165});
  picture->fillRect({10, 90, 50, 130}, {212, 208, 200});
  PictureDesktop desktop(picture, {0, 0, W, H});
  ListedWindows windows{{{{10, 90, 50, 130}}}};
  RasterBackBuffers backBuffers;
  savers::RasterCanvas screen(W, H);

  Scene scene;
  StartScene(scene, {registry, desktop, windows, FixedSeed(20261216)});
  ASSERT_EQ(scene.stars.size(), 25u);
  ASSERT_EQ(scene.twigs.size(), 3u);
  ASSERT_EQ(scene.candles.size(), 4u);
  ASSERT_EQ(scene.flakes.size(), 40u);
  EXPECT_GT(CountCells(scene.map, CELL_LOGO), 0u);
  EXPECT_GT(CountCells(scene.map, CELL_WINDOW), 0u);

  std::size_t mostPending = 0;
  int grownCandleFrames = 0;
  int burningCandleFrames = 0;
  bool snowSettled = false;
  bool starSettled = false;
  for (int frame = 1; frame <= Frames; ++frame) {
    RenderFrame(scene, screen, backBuffers);
    for (const FirTwig& twig : scene.twigs) mostPending = std::max(mostPending, twig.pending.size());
    for (const Candle& candle : scene.candles) {
      if (!candle.alive) continue;
      grownCandleFrames += candle.state == CandleGrowing && candle.height > 0;
      burningCandleFrames += candle.state == CandleBurning;
    }
    if (frame % 5000 == 0) {
      snowSettled = snowSettled || CountCells(scene.map, CELL_SNOW) > 0;
      starSettled = starSettled || CountCells(scene.map, CELL_STAR) > 0;
    }
  }

  // The queue of waiting branches drains: a twig never holds more than its stem can lay down.
  EXPECT_GT(mostPending, 0u);
  EXPECT_LE(mostPending, MostPendingBranches);
  EXPECT_GT(grownCandleFrames, 0);
  EXPECT_GT(burningCandleFrames, 0);
  EXPECT_TRUE(snowSettled);
  EXPECT_TRUE(starSettled);

  EndScene(scene);
}

}  // namespace
}  // namespace rain
