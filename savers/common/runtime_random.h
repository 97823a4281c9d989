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

// Sets the state. Before the first call the state is 1, as in the C runtime.
void srand(std::uint32_t seed);

// state := state * 214013 + 2531011 (mod 2^32); returns bits 16..30 of it.
int rand();

}  // namespace runtime
