#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "listed_windows.h"
#include "memory_registry.h"
#include "rain_scene.h"
#include "raster_canvas.h"
#include "raster_frames.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

// CPU time rather than wall time: on a shared machine the wall clock also counts the time other
// processes held the core.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The physical floor of a frame: two plain memcpy of the frame's bytes (the snapshot into the
// back buffer, the back buffer to the window) into buffers kept from frame to frame.
struct FrameFloor {
  std::vector<std::uint8_t> snapshot = std::vector<std::uint8_t>(std::size_t{Width} * Height * 3, 1);
  std::vector<std::uint8_t> backBuffer = std::vector<std::uint8_t>(snapshot.size());
  std::vector<std::uint8_t> window = std::vector<std::uint8_t>(snapshot.size());

  void copies() {
    std::memcpy(backBuffer.data(), snapshot.data(), snapshot.size());
    std::memcpy(window.data(), backBuffer.data(), backBuffer.size());
    benchmark::ClobberMemory();
  }

  // The median of 51 timed floors, in seconds of this thread's CPU time, taken in the same run
  // as the frames it is compared with.
  double median() {
    std::vector<double> times;
    for (int i = 0; i < 51; ++i) {
      const double start = ThreadSeconds();
      copies();
      times.push_back(ThreadSeconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + 25, times.end());
    return times[25];
  }
};

// Times `frame` like the benchmark loop and sets counters: the floor measured just before
// (floor_ms) and the frame's CPU time over it (per_floor).
template <typename Frame>
void TimeAgainstFloor(benchmark::State& state, Frame frame) {
  FrameFloor floor;
  const double floorSeconds = floor.median();
  const double start = ThreadSeconds();
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  const double perFrame =
      (ThreadSeconds() - start) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["floor_ms"] = floorSeconds * 1e3;
  state.counters["per_floor"] = perFrame / floorSeconds;
}

// A desktop with a few windows, the settings key holding `values`, run for `warmUp` frames so
// the elements are in their steady state when the timing starts. "Tannentreffer" is always
// stored: without it the key counts as an old one and the counts fall back to the old key's.
struct BenchScene {
  rain::MemoryRegistry registry;
  rain::ListedWindows windows{{{{300, 200, 900, 700}}, {{1000, 400, 1700, 900}}, {{100, 600, 700, 1000}}}};
  rain::PictureDesktop desktop;
  rain::RasterBackBuffers backBuffers;
  savers::RasterCanvas screen{Width, Height};
  rain::Scene scene;

  BenchScene(std::initializer_list<std::pair<const char*, std::string>> values, int warmUp)
      : desktop(std::make_shared<savers::RasterCanvas>(Width, Height), {0, 0, Width, Height}) {
    registry.put("Tannentreffer", "10");
    for (const auto& [name, text] : values) registry.put(name, text);
    rain::StartScene(scene, {registry, desktop, windows, rain::FixedSeed(1234)});
    for (int i = 0; i < warmUp; ++i) frame();
  }

  void frame() { rain::RenderFrame(scene, screen, backBuffers); }
};

// Stars only, until the star slots are in their steady mix of waiting, falling and resting stars
// (a slot starts about once in 100 frames and a star lives for a few hundred), with stars piled
// on the windows.
struct RunningScene : BenchScene {
  explicit RunningScene(int stars)
      : BenchScene({{"Sterne", std::to_string(stars)}, {"Tannen", "0"}, {"Kerzen", "0"}, {"Flocken", "0"}}, 600) {}
};

void BM_RenderFrame(benchmark::State& state) {
  RunningScene running(static_cast<int>(state.range(0)));
  TimeAgainstFloor(state, [&] { rain::RenderFrame(running.scene, running.screen, running.backBuffers); });
  int alive = 0;
  for (const rain::Star& star : running.scene.stars) alive += star.alive ? 1 : 0;
  state.counters["stars_alive"] = alive;
}
BENCHMARK(BM_RenderFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Snow alone over the same desktop: the wind, the flakes' draws and dots, and the piles they
// settle into, after the slots have been falling and settling for a while.
void BM_RenderFrameSnow(benchmark::State& state) {
  BenchScene snow({{"Sterne", "0"}, {"Tannen", "0"}, {"Kerzen", "0"}, {"Flocken", std::to_string(state.range(0))}},
                  2000);
  rain::Scene& scene = snow.scene;
  savers::RasterCanvas& screen = snow.screen;
  rain::RasterBackBuffers& backBuffers = snow.backBuffers;
  TimeAgainstFloor(state, [&] { rain::RenderFrame(scene, screen, backBuffers); });
  int falling = 0;
  for (const rain::Snowflake& flake : scene.flakes) falling += flake.falling ? 1 : 0;
  state.counters["flakes_falling"] = falling;
}
BENCHMARK(BM_RenderFrameSnow)->Arg(1500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The whole scene at its defaults (1000 stars, 5 twigs, 10 candles, 1500 flakes), all stored as
// a new key holds them, or with another flake count, warmed up until the twigs have grown their stems, candles stand
// and burn on them and snow lies on the windows and the bottom row.
struct WholeScene : BenchScene {
  explicit WholeScene(int flakes)
      : BenchScene({{"Sterne", "1000"}, {"Tannen", "5"}, {"Kerzen", "10"}, {"Flocken", std::to_string(flakes)}}, 3000) {
  }
};

// Google Benchmark calls a benchmark several times while it finds the iteration count, and once
// per repetition: each flake count's scene is warmed up once and then just runs on.
WholeScene& WarmedWholeScene(int flakes) {
  static std::map<int, std::unique_ptr<WholeScene>> scenes;
  std::unique_ptr<WholeScene>& scene = scenes[flakes];
  if (!scene) scene = std::make_unique<WholeScene>(flakes);
  return *scene;
}

void BM_RenderFrameWhole(benchmark::State& state) {
  WholeScene& whole = WarmedWholeScene(static_cast<int>(state.range(0)));
  rain::Scene& scene = whole.scene;
  TimeAgainstFloor(state, [&] { rain::RenderFrame(scene, whole.screen, whole.backBuffers); });
  int stars = 0;
  for (const rain::Star& star : scene.stars) stars += star.alive ? 1 : 0;
  int twigs = 0;
  for (const rain::FirTwig& twig : scene.twigs) twigs += twig.alive ? 1 : 0;
  int burning = 0;
  for (const rain::Candle& candle : scene.candles) burning += candle.alive && candle.state == rain::CandleBurning;
  int falling = 0;
  for (const rain::Snowflake& flake : scene.flakes) falling += flake.falling ? 1 : 0;
  int snow = 0;
  for (const std::int32_t cell : scene.map.cells()) snow += cell == rain::CELL_SNOW ? 1 : 0;
  state.counters["stars_alive"] = stars;
  state.counters["twigs_alive"] = twigs;
  state.counters["candles_burning"] = burning;
  state.counters["flakes_falling"] = falling;
  state.counters["snow_cells"] = snow;
}
BENCHMARK(BM_RenderFrameWhole)->Arg(1500)->Arg(5000)->Unit(benchmark::kMillisecond);

// What every frame cost before the back buffer was kept: a new back buffer, the snapshot copied
// into it and it copied to the window.
void BM_FullFrameCopies(benchmark::State& state) {
  savers::RasterCanvas snapshot(Width, Height);
  savers::RasterCanvas screen(Width, Height);
  rain::RasterBackBuffers backBuffers;
  for (auto _ : state) {
    const auto backBuffer = backBuffers.make(Width, Height);
    backBuffer->copyFrom(snapshot);
    screen.copyFrom(*backBuffer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullFrameCopies)->Unit(benchmark::kMillisecond);

// The physical floor alone: two plain memcpy of the frame's bytes into kept buffers.
void BM_PhysicalFloor(benchmark::State& state) {
  FrameFloor floor;
  for (auto _ : state) floor.copies();
}
BENCHMARK(BM_PhysicalFloor)->Unit(benchmark::kMillisecond);

}  // namespace
