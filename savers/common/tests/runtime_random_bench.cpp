#include "runtime_random.h"

#include <benchmark/benchmark.h>

// The savers draw thousands of values per frame; this is the floor of that cost.
static void BM_RuntimeRand(benchmark::State& state) {
  runtime::srand(1);
  for (auto _ : state) benchmark::DoNotOptimize(runtime::rand());
}
BENCHMARK(BM_RuntimeRand);
