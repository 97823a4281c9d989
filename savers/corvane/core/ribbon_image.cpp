#include "ribbon_image.h"

#include <cmath>
#include <numbers>

namespace corvane {

RibbonImage makeRibbonImage() {
  constexpr int Size = 64;
  constexpr double Peak = 247.0;
  RibbonImage image{Size, Size, {}};
  const int rowBytes = (Size * 3 + 3) / 4 * 4;
  image.bgr.assign(static_cast<std::size_t>(rowBytes * Size), 0);
  for (int row = 0; row < Size; ++row) {
    // A bell across the ribbon: zero at both edges, flat at the top.
    const double s = std::sin(std::numbers::pi * row / (Size - 1));
    const auto level = static_cast<std::uint8_t>(std::lround(Peak * s * s));
    for (int i = 0; i < Size * 3; ++i) image.bgr[static_cast<std::size_t>(row * rowBytes + i)] = level;
  }
  return image;
}

}  // namespace corvane
