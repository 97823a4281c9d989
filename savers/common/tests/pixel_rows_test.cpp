#include "pixel_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace savers {
namespace {

// Rows of every length up to a few shuffles and past, starting at each offset of a pixel within
// them, each ending where its buffer ends (so a read past the row is a read past the buffer,
// which the sanitized build reports): each word holds its own pixel, and nothing beyond the
// row's words is written.
TEST(PixelRows, EveryLengthAndOffsetMatchesThePixelByPixelLayout) {
  constexpr std::uint32_t Untouched = 0xdeadbeef;
  for (std::size_t offset = 0; offset < 4; ++offset) {
    for (std::size_t count = 0; count <= 41; ++count) {
      std::vector<Colour> source(offset + count);
      for (std::size_t i = 0; i < source.size(); ++i) {
        // Three different bytes a pixel, different from pixel to pixel.
        source[i] = {static_cast<std::uint8_t>(3 * i + 1), static_cast<std::uint8_t>(3 * i + 2),
                     static_cast<std::uint8_t>(3 * i + 200)};
      }
      std::vector<std::uint32_t> words(offset + count + 1, Untouched);
      ToPackedRow(source.data() + offset, words.data() + offset, count);
      for (std::size_t i = 0; i < words.size(); ++i) {
        const bool inRow = i >= offset && i < offset + count;
        const std::uint32_t expected =
            inRow ? std::uint32_t{source[i].r} << 16 | std::uint32_t{source[i].g} << 8 | source[i].b : Untouched;
        ASSERT_EQ(words[i], expected) << "offset " << offset << ", " << count << " pixels, word " << i;
      }
    }
  }
}

}  // namespace
}  // namespace savers
