#pragma once
// The C runtime's random generator as the screen savers were written against:
// a linear congruential generator with one state for the whole process.
//
// The Windows C library keeps this state per thread, and glibc uses a different
// generator altogether, so the savers never call the library's rand(); they call
// these, which give the same sequence on every platform and every thread.
#include <cstdint>

namespace runtime {

inline constexpr int RandMax = 32767;

namespace detail {
// One state for the process. The savers draw from one thread at a time (pyrelle's frame
// thread, or the window thread of the others). Inline so the drawing loops, which draw a
// number per particle, keep it in a register instead of calling out for each one.
inline std::uint32_t g_state = 1;
}  // namespace detail

// Sets the state. Before the first call the state is 1, as in the C runtime.
inline void srand(std::uint32_t seed) { detail::g_state = seed; }

// state := state * 214013 + 2531011 (mod 2^32); returns bits 16..30 of it.
inline int rand() {
  detail::g_state = detail::g_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return static_cast<int>((detail::g_state >> 16) & 0x7FFFu);
}

}  // namespace runtime
