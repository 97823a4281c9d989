#include "pixel_rows.h"

#if defined(__i386__) || defined(__x86_64__)
#include <tmmintrin.h>
#define SAVERS_PIXEL_ROWS_SHUFFLE 1
#endif

namespace savers {
namespace {

static_assert(sizeof(Colour) == 3, "the memory canvas holds 3 bytes a pixel, red first");

void ToPackedPlain(const Colour* from, std::uint32_t* to, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    to[i] = static_cast<std::uint32_t>(from[i].r) << 16 | static_cast<std::uint32_t>(from[i].g) << 8 | from[i].b;
  }
}

#ifdef SAVERS_PIXEL_ROWS_SHUFFLE
// Four pixels per shuffle. A load reads 16 bytes for the 12 it uses, so the last pixels, whose
// load would run past the row (and past the canvas, on its last row), go the plain way.
[[gnu::target("ssse3")]] void ToPackedShuffled(const Colour* from, std::uint32_t* to, std::size_t count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(from);
  std::size_t i = 0;
  for (; i + 6 <= count; i += 4) {
    const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_shuffle_epi8(rgb, order));
  }
  ToPackedPlain(from + i, to + i, count - i);
}

bool HasShuffle() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}
#endif

}  // namespace

void ToPackedRow(const Colour* from, std::uint32_t* to, std::size_t count) {
#ifdef SAVERS_PIXEL_ROWS_SHUFFLE
  static const bool shuffle = HasShuffle();
  if (shuffle) {
    ToPackedShuffled(from, to, count);
    return;
  }
#endif
  ToPackedPlain(from, to, count);
}

}  // namespace savers
