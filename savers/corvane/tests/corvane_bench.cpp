#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/director.h"
#include "core/flock_drawing.h"
#include "core/flock_scene.h"

namespace corvane {
namespace {

// A frame of the simulation and its drawing data, as the program runs it, at a fixed flock
// size: the flock resize and trail retarget events draw the same counts again, and the
// clock runs at 30 frames a second so the load control leaves them alone.
std::unique_ptr<FlockScene> fixedSizeFlock(ManualClock& clock, int birds, int trail) {
  auto scene = std::make_unique<FlockScene>();
  initialiseScene(*scene, clock);
  scene->activeBirds = scene->minBirds = scene->maxBirds = birds;
  scene->minTrail = scene->maxTrail = scene->trailTarget = trail;
  for (FlockMember& m : scene->members) m.trailLength = trail;
  return scene;
}

void BM_FlockFrame(benchmark::State& state) {
  const int birds = static_cast<int>(state.range(0));
  const int trail = static_cast<int>(state.range(1));
  ManualClock clock(20261216);
  auto scene = fixedSizeFlock(clock, birds, trail);
  FlockDrawing drawing;
  for (auto _ : state) {
    clock.advance(33);
    advanceClock(*scene, clock);
    runDirector(*scene);
    updateFlockAndBuildDrawing(*scene, drawing);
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

// The two halves of the full flock's frame, each alone: the simulation (clock, director,
// motion and the trails' drift), and the drawing data built from a scene that no longer
// moves. The frame does both bird by bird, so it costs less than the two together.
void BM_FlockSimulation(benchmark::State& state) {
  ManualClock clock(20261216);
  auto scene = fixedSizeFlock(clock, MemberCapacity, TrailCapacity);
  for (auto _ : state) {
    clock.advance(33);
    advanceClock(*scene, clock);
    runDirector(*scene);
    updateFlock(*scene);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlockSimulation)->Unit(benchmark::kMicrosecond);

void BM_FlockDrawingData(benchmark::State& state) {
  ManualClock clock(20261216);
  auto scene = fixedSizeFlock(clock, MemberCapacity, TrailCapacity);
  FlockDrawing drawing;
  for (auto _ : state) {
    buildFlockDrawing(*scene, drawing);
    benchmark::DoNotOptimize(drawing.steps.data());
    benchmark::ClobberMemory();
  }
  state.counters["ribbon_steps"] = static_cast<double>(drawing.steps.size());
}
BENCHMARK(BM_FlockDrawingData)->Unit(benchmark::kMicrosecond);

// What the drawing data cannot go below: its bytes read once from the trails and written
// once into a kept buffer, as one plain copy of the same size.
void BM_DrawingDataCopyFloor(benchmark::State& state) {
  const std::size_t bytes = sizeof(RibbonStep) * MemberCapacity * (TrailCapacity - 1);
  std::vector<unsigned char> from(bytes, 1);
  std::vector<unsigned char> to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawingDataCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
