#include <benchmark/benchmark.h>

#include <memory>

#include "savers/corvane/core/director.h"
#include "savers/corvane/core/flock_drawing.h"
#include "savers/corvane/core/flock_scene.h"

namespace corvane {
namespace {

// A frame of the simulation and its drawing data, at a fixed flock size: the flock
// resize and trail retarget events draw the same counts again, and the clock runs at
// 30 frames a second so the load control leaves them alone.
void BM_FlockFrame(benchmark::State& state) {
  const int birds = static_cast<int>(state.range(0));
  const int trail = static_cast<int>(state.range(1));
  auto scene = std::make_unique<FlockScene>();
  ManualClock clock(20261216);
  initialiseScene(*scene, clock);
  scene->activeBirds = scene->minBirds = scene->maxBirds = birds;
  scene->minTrail = scene->maxTrail = scene->trailTarget = trail;
  for (FlockMember& m : scene->members) m.trailLength = trail;
  FlockDrawing drawing;
  for (auto _ : state) {
    clock.advance(33);
    advanceClock(*scene, clock);
    runDirector(*scene);
    updateFlock(*scene);
    buildFlockDrawing(*scene, drawing);
    benchmark::DoNotOptimize(drawing.steps.data());
    benchmark::ClobberMemory();
  }
  state.counters["ribbon_steps"] = static_cast<double>(drawing.steps.size());
  state.SetItemsProcessed(state.iterations() * birds * trail);
}
BENCHMARK(BM_FlockFrame)
    ->ArgNames({"birds", "trail"})
    ->ArgsProduct({{50, 100, 200}, {100, 200, 400}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
