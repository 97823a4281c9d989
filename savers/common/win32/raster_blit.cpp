#include "raster_blit.h"

#include "gdi_handles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <tmmintrin.h>
#define SAVERS_RASTER_SHUFFLE 1
#endif

namespace savers {
namespace {

static_assert(sizeof(Colour) == 3, "the memory canvas holds 3 bytes a pixel, red first");

// Pixels converted and sent per call: small enough for the band to stay in the cache between
// the conversion and GDI's copy of it.
constexpr std::size_t BandPixels = 1 << 16;

// A 32-bit DIB row holds blue, green, red and an unused byte per pixel.
std::uint32_t Packed(const Colour& colour) {
  return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
}

void ToPackedPlain(const Colour* from, std::uint32_t* to, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) to[i] = Packed(from[i]);
}

#ifdef SAVERS_RASTER_SHUFFLE
// Four pixels per shuffle. A load reads 16 bytes for the 12 it uses, so the last pixels, whose
// load would run past the source, go the plain way.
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

void ToPacked(const Colour* from, std::uint32_t* to, std::size_t count) {
#ifdef SAVERS_RASTER_SHUFFLE
  static const bool shuffle = HasShuffle();
  if (shuffle) {
    ToPackedShuffled(from, to, count);
    return;
  }
#endif
  ToPackedPlain(from, to, count);
}

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // the top row first, as the memory canvas holds them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

void ShowRaster(HDC dc, const RasterCanvas& source, int width, int height) {
  width = std::min(width, source.width());
  height = std::min(height, source.height());
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  const int bandRows = static_cast<int>(std::max<std::size_t>(1, BandPixels / w));
  // Kept from call to call: a new band each frame would be a fresh allocation, zeroed and
  // faulted in page by page, and given back to the system again.
  thread_local std::vector<std::uint32_t> band;
  band.resize(std::max(band.size(), w * static_cast<std::size_t>(std::min(bandRows, height))));
  const Colour* pixels = source.pixels().data();
  const auto stride = static_cast<std::size_t>(source.width());
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    if (w == stride) {
      ToPacked(pixels + static_cast<std::size_t>(top) * stride, band.data(), w * static_cast<std::size_t>(rows));
    } else {
      for (int row = 0; row < rows; ++row) {
        ToPacked(pixels + static_cast<std::size_t>(top + row) * stride, band.data() + row * w, w);
      }
    }
    const BITMAPINFO info = TopDown32(width, rows);
    SetDIBitsToDevice(dc, 0, top, static_cast<DWORD>(width), static_cast<DWORD>(rows), 0, 0, 0, static_cast<UINT>(rows),
                      band.data(), &info, DIB_RGB_COLORS);
  }
}

std::unique_ptr<RasterCanvas> ReadRaster(HDC dc, int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const BITMAPINFO info = TopDown32(width, height);
  void* bits = nullptr;
  const win32common::gdi::Bitmap section(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const win32common::gdi::MemoryDC memory(dc);
  if (!section || !memory || !bits) return nullptr;
  {
    const win32common::gdi::Selection selected(memory.get(), section.get());
    BitBlt(memory.get(), 0, 0, width, height, dc, left, top, SRCCOPY);
  }
  GdiFlush();  // the section's bits hold every pixel the copy wrote
  auto canvas = std::make_unique<RasterCanvas>(width, height);
  const auto* from = static_cast<const unsigned char*>(bits);
  Colour* to = canvas->data();
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i, from += 4) to[i] = Colour{from[2], from[1], from[0]};
  return canvas;
}

}  // namespace savers
