#include "savers/common/runtime_random.h"

namespace runtime {
namespace {
// One state for the process. The savers draw from one thread at a time
// (pyrelle's frame thread, or the window thread of the others).
std::uint32_t g_state = 1;
}  // namespace

void srand(std::uint32_t seed) { g_state = seed; }

int rand() {
  g_state = g_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

}  // namespace runtime
