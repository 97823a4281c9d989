#include "raster_blit.h"

#include "gdi_handles.h"
#include "pixel_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace savers {
namespace {

// Pixels converted and sent per call: small enough for the band to stay in the cache between
// the conversion and GDI's copy of it.
constexpr std::size_t BandPixels = 1 << 16;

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
      ToPackedRow(pixels + static_cast<std::size_t>(top) * stride, band.data(), w * static_cast<std::size_t>(rows));
    } else {
      for (int row = 0; row < rows; ++row) {
        ToPackedRow(pixels + static_cast<std::size_t>(top + row) * stride, band.data() + row * w, w);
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
