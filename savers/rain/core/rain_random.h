#pragma once
// The random helpers every element of the winter scene uses. All of them draw from the runtime
// generator, so native and Windows builds see one sequence.
// Integer results truncate toward zero, as the saver's C arithmetic does.

#include "runtime_random.h"

#include <cstdint>

namespace rain {

// 0..n: rand() * n / 32767 in integers; n only when rand() gives 32767. Inline: every star and
// flake draws with it every frame. 64-bit products: the saver's 32-bit ones only overflow for
// sizes no screen has.
inline int scaledRand(int n) {
  return static_cast<int>(static_cast<std::int64_t>(runtime::rand()) * n / runtime::RandMax);
}

// (rand() * 2a) / 32767 - a: for a = 1, -1 or 0 with equal chance, +1 only on 32767.
int signedRand(int a);

// Uniform in [-|b| * p / 100, +|b| * p / 100], in float.
float spreadRand(float p, float b);

// The generator's seed at start: second x minute x day of the month of the local time, so
// every start at minute 0 or second 0 shows the same scene.
std::uint32_t SceneSeed(int second, int minute, int dayOfMonth);

}  // namespace rain
