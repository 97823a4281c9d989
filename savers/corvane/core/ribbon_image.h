#pragma once
// The 64 x 64 grey picture laid across every ribbon: dark at the first and last rows,
// bright along the middle, the same along each row. Stored as a 24-bit bitmap stores
// it: bottom row first, blue-green-red triples, rows padded to four bytes.
#include <cstdint>
#include <vector>

namespace corvane {

struct RibbonImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;
};

RibbonImage makeRibbonImage();

}  // namespace corvane
