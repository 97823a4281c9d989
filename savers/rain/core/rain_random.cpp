/*
 * Scales draws from the runtime generator to ranges centred on zero, and multiplies clock values
 * into a seed.
 */
#include "rain_random.h"

#include "runtime_random.h"

#include <cmath>

namespace rain {

int signedRand(int a) {
  return static_cast<int>(static_cast<std::int64_t>(runtime::rand()) * 2 * a / runtime::RandMax) - a;
}

float spreadRand(float p, float b) {
  const float t = p * std::fabs(b) * 0.02f;
  // For p = 50 and b = -2, t is about 2, giving -1 to 1.
  return static_cast<float>(runtime::rand()) * t / static_cast<float>(runtime::RandMax) - 0.5f * t;
}

std::uint32_t SceneSeed(int second, int minute, int dayOfMonth) {
  return static_cast<std::uint32_t>(second) * static_cast<std::uint32_t>(minute) *
         static_cast<std::uint32_t>(dayOfMonth);
}

}  // namespace rain
