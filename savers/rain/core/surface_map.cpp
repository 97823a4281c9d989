/*
 * Turns the desktop's window layout into a grid of one-byte cells stored row by row.
 * BuildSurfaceMap clips each visible window to the grid and hands the rectangle to fill, which
 * does no clipping itself. StampLogo overwrites what a finished map holds, so it comes after the
 * build.
 */
#include "surface_map.h"

#include "logo_mask.h"

#include <algorithm>
#include <cassert>

namespace rain {

SurfaceMap::SurfaceMap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), CELL_EMPTY) {}

void SurfaceMap::fill(const savers::Rect& block, std::int32_t code) {
  assert(code >= 0 && code <= UINT8_MAX && "a cell code fits in the byte a cell holds");
  for (int y = block.top; y < block.bottom; ++y) {
    const auto row = cells_.begin() + static_cast<std::ptrdiff_t>(index(0, y));
    std::fill(row + block.left, row + block.right, static_cast<std::uint8_t>(code));
  }
}

SurfaceMap BuildSurfaceMap(const savers::ScreenGeometry& geometry, WindowList& windows) {
  const int width = geometry.virtualScreen.width();
  const int height = geometry.virtualScreen.height();
  SurfaceMap map(width, height);

  WindowList::Handle window = windows.top();
  if (window == 0) return map;
  while (const WindowList::Handle below = windows.next(window)) window = below;

  const double wideLimit = 0.99 * width;
  for (; window != 0; window = windows.previous(window)) {
    if (!windows.visible(window)) continue;
    savers::Rect r = savers::ScreenToScene(geometry, windows.screenRect(window));
    // Only the edges that reach past the screen are pulled in; a block lying wholly off
    // the screen ends up empty.
    if (r.left < 0) r.left = 0;
    if (r.right >= width) r.right = width;
    if (r.top < 0) r.top = 0;
    if (r.bottom >= height) r.bottom = height;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Must come before fill: a window wholly left of the screen has left 0 but a right still
    // negative, a reversed range for std::fill.
    if (r.left >= r.right || r.top >= r.bottom) continue;
    // At 1920 x 1080 the limit is 1900.8: a window 1900 wide can still be a surface, one 1901 wide
    // cannot.
    const bool surface = h < height && w < wideLimit && h < wideLimit;
    map.fill(r, surface ? CELL_WINDOW : CELL_EMPTY);
  }
  return map;
}

void StampLogo(SurfaceMap& map, const savers::Rect& area) {
  // Negative if the mask is wider than an area starting at 0; contains then skips the cells off
  // the map.
  const int ox = area.left + (area.width() - LogoMaskWidth) / 2;
  const int oy = area.top + (area.height() - LogoMaskHeight) / 2;
  for (int y = 0; y < LogoMaskHeight; ++y) {
    for (int x = 0; x < LogoMaskWidth; ++x) {
      if (LogoMask[static_cast<std::size_t>(y) * LogoMaskWidth + x] != 1) continue;
      if (map.contains(x + ox, y + oy)) map.set(x + ox, y + oy, CELL_LOGO);
    }
  }
}

}  // namespace rain
