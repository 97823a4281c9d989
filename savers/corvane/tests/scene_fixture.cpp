/*
 * Builds scenes from a manual clock and finds seeds for tests that need a certain random outcome,
 * reseeding the shared generator after the search.
 */
#include "scene_fixture.h"

#include "runtime_random.h"

namespace corvane::testing {

std::unique_ptr<FlockScene> makeScene(std::int64_t calendarSeconds) {
  auto scene = std::make_unique<FlockScene>();
  const ManualClock clock(calendarSeconds);
  initialiseScene(*scene, clock);
  return scene;
}

std::uint32_t seedWhere(const std::function<bool()>& draws) {
  // The search has no upper limit, so draws must succeed for some seed.
  for (std::uint32_t seed = 1;; ++seed) {
    runtime::srand(seed);
    if (draws()) {
      runtime::srand(seed);
      return seed;
    }
  }
}

}  // namespace corvane::testing
