// The memory canvas's copies: whole, or only the areas that changed since the source was last
// copied here (ChangedAreas), with the drawn areas noted for a canvas that is itself watched.
#include "raster_canvas.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace savers {
namespace {

// memcpy for the short rows of a few small areas, without a call per row: a few fixed-size
// copies, the last one overlapping the one before where the length is not a multiple.
inline void CopyShortRow(unsigned char* to, const unsigned char* from, std::size_t bytes) {
  if (bytes >= 16) {
    std::size_t at = 0;
    for (; at + 16 <= bytes; at += 16) __builtin_memcpy(to + at, from + at, 16);
    if (at < bytes) __builtin_memcpy(to + bytes - 16, from + bytes - 16, 16);
  } else if (bytes >= 8) {
    __builtin_memcpy(to, from, 8);
    __builtin_memcpy(to + bytes - 8, from + bytes - 8, 8);
  } else if (bytes >= 4) {
    __builtin_memcpy(to, from, 4);
    __builtin_memcpy(to + bytes - 4, from + bytes - 4, 4);
  } else {
    for (std::size_t at = 0; at < bytes; ++at) to[at] = from[at];
  }
}

}  // namespace

void RasterCanvas::copyFrom(const Canvas& source) {
  const auto* raster = source.memoryCanvas();
  assert(raster && "RasterCanvas::copyFrom needs another RasterCanvas");
  if (!raster || raster == this) return;
  if (changes_) changes_->noteWhole();
  lastSource_ = raster;
  lastSourceWidth_ = raster->width_;
  lastSourceHeight_ = raster->height_;
  watched_ = true;
  const int columns = std::min(width_, raster->width_);
  const int rows = std::min(height_, raster->height_);
  if (width_ == raster->width_) {
    std::copy_n(raster->pixels_.begin(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(width_),
                pixels_.begin());
    return;
  }
  for (int y = 0; y < rows; ++y) {
    auto from = raster->pixels_.begin() + static_cast<std::ptrdiff_t>(y) * raster->width_;
    std::copy(from, from + columns, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
}

void RasterCanvas::copyChangedFrom(const Canvas& source, const ChangedAreas& changed) {
  const auto* raster = source.memoryCanvas();
  if (!changed.cheaperThanWhole(static_cast<std::int64_t>(width_) * height_) || !raster || raster != lastSource_ ||
      raster->width_ != lastSourceWidth_ || raster->height_ != lastSourceHeight_) {
    copyFrom(source);
    return;
  }
  copyAreasFrom(*raster, changed.rects());
  lastSource_ = raster;  // it holds that canvas's whole picture again
  watched_ = true;
}

void RasterCanvas::copyAreasFrom(const RasterCanvas& source, std::span<const Rect> areas) {
  if (&source == this) return;
  const int columns = std::min(width_, source.width_);
  const int rows = std::min(height_, source.height_);
  const auto stride = static_cast<std::size_t>(width_);
  const auto sourceStride = static_cast<std::size_t>(source.width_);
  for (const Rect& area : areas) {
    const int left = std::max(area.left, 0);
    const int right = std::min(area.right, columns);
    const int top = std::max(area.top, 0);
    const int bottom = std::min(area.bottom, rows);
    if (left >= right || top >= bottom) continue;
    if (watched_) drawn({left, top, right, bottom});
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Colour);
    const auto* from = reinterpret_cast<const unsigned char*>(source.pixels_.data() +
                                                              static_cast<std::size_t>(top) * sourceStride + left);
    auto* to = reinterpret_cast<unsigned char*>(pixels_.data() + static_cast<std::size_t>(top) * stride + left);
    for (int y = top; y < bottom; ++y, from += sourceStride * sizeof(Colour), to += stride * sizeof(Colour)) {
      CopyShortRow(to, from, bytes);
    }
  }
}

}  // namespace savers
