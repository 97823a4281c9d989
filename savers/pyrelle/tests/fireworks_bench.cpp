#include <benchmark/benchmark.h>

#include <memory>

#include "fireworks.h"
#include "pyrelle_scene.h"
#include "raster_canvas.h"
#include "runtime_random.h"

namespace {

using pyrelle::Fireworks;
using pyrelle::FireworkSlot;

// Every slot in a rocket's big burst at once: 16 x 237 particles, thick heads with side
// pixels, tails crumbling, spread over the screen. Stepped to frame 20 so the tails run.
std::unique_ptr<Fireworks> DensestShow(int width, int height, savers::Canvas& canvas) {
  auto fireworks = std::make_unique<Fireworks>();
  pyrelle::SetClientArea(fireworks->show, {0, 0, width, height});
  fireworks->show.firstFrame = false;
  fireworks->show.launchInterval = 1000;
  runtime::srand(1);
  for (int i = 0; i < pyrelle::SlotCount; ++i) {
    FireworkSlot& slot = fireworks->slots[i];
    slot.state = pyrelle::SlotState::RocketBurst;
    slot.trailLength = 13;
    slot.thick = true;
    slot.life = 180;
    slot.phaseLength = 50;
    slot.pause = 500;
    const pyrelle::LaunchVector centre{static_cast<float>(width) * (0.2f + 0.2f * static_cast<float>(i % 4)),
                                       static_cast<float>(height) * (0.25f + 0.12f * static_cast<float>(i / 4)),
                                       0.0f,
                                       0.0f,
                                       -1.0f,
                                       0.0f};
    slot.particleCount = pyrelle::GenerateBurst(14, 8.6f, centre, slot);
    pyrelle::ChooseColour(slot);
    slot.glowing = true;
  }
  for (int frame = 0; frame < 20; ++frame) pyrelle::RunFireworksFrame(*fireworks, canvas);
  return fireworks;
}

// One fireworks frame at the densest moment. The burst stays dense until frame 164 (its side
// pixels stop there), so the state is reset from a copy every 100 frames, outside the timing.
void BM_DensestFireworksFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  savers::RasterCanvas canvas(width, height);
  const auto start = DensestShow(width, height, canvas);
  auto fireworks = std::make_unique<Fireworks>(*start);
  int frames = 0;
  for (auto _ : state) {
    if (++frames == 100) {
      state.PauseTiming();
      *fireworks = *start;
      frames = 0;
      state.ResumeTiming();
    }
    pyrelle::RunFireworksFrame(*fireworks, canvas);
    benchmark::ClobberMemory();
  }
  int particles = 0;
  for (const FireworkSlot& slot : fireworks->slots) particles += slot.particleCount;
  state.counters["particles"] = particles;
}
BENCHMARK(BM_DensestFireworksFrame)
    ->Args({1920, 1080})
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

// The show as it runs: frames averaged over the whole programme (quiet, rush and pause).
void BM_ShowFrame(benchmark::State& state) {
  savers::RasterCanvas canvas(1920, 1080);
  auto scene = std::make_unique<pyrelle::PyrelleScene>();
  pyrelle::SetUpScreen(*scene, 1234, {0, 0, 1920, 1080}, &canvas);
  scene->glow.running = false;
  for (auto _ : state) {
    pyrelle::RunFrame(*scene, &canvas);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShowFrame)->Iterations(4400)->Unit(benchmark::kMicrosecond);

}  // namespace
