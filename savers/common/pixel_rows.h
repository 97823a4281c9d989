#pragma once
// Rows of the memory canvas in the 32-bit layout that windows take: a 32-bit DIB on Windows and
// the usual 24-bit TrueColor visual on X11 both hold a pixel as 0x00RRGGBB, blue in the lowest
// byte, where the canvas holds three bytes, red first.

#include "canvas.h"

#include <cstddef>
#include <cstdint>

namespace savers {

// `count` pixels from `from` as 0x00RRGGBB words to `to`. Reads and writes nothing beyond the
// `count` pixels of either, so a row may end where its buffer ends.
void ToPackedRow(const Colour* from, std::uint32_t* to, std::size_t count);

}  // namespace savers
