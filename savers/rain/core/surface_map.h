#pragma once
// The surface map: one cell per desktop pixel saying what lies there, so that falling stars,
// snow and candles know where they may rest. Built once at start from the visible windows;
// afterwards only what settles writes into it.

#include "canvas.h"
#include "pixel_allocator.h"
#include "screen_geometry.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace rain {

inline constexpr std::int32_t CELL_EMPTY = 0;
inline constexpr std::int32_t CELL_WINDOW = 1;  // inside a window that counts as a surface
inline constexpr std::int32_t CELL_STAR = 2;    // top of a settled star
inline constexpr std::int32_t CELL_BRANCH = 3;  // side branch, or a stem grown up from the bottom
inline constexpr std::int32_t CELL_STEM = 4;    // stem grown in from a side; candles stand here
inline constexpr std::int32_t CELL_NEEDLE = 5;
inline constexpr std::int32_t CELL_LOGO = 6;  // the hidden logo
inline constexpr std::int32_t CELL_SNOW = 200;

class SurfaceMap {
 public:
  SurfaceMap() = default;
  // width x height cells, all CELL_EMPTY.
  SurfaceMap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // The cell of pixel (x, y), which must lie on the map.
  std::int32_t at(int x, int y) const { return cells_[index(x, y)]; }
  void set(int x, int y, std::int32_t code) {
    assert(code >= 0 && code <= UINT8_MAX && "a cell code fits in the byte a cell holds");
    cells_[index(x, y)] = static_cast<std::uint8_t>(code);
  }
  // Asks the cache for the cell of (x, y) when it lies on the map. Always inlined: the
  // compiler deems a function whose only effect is a prefetch pure and drops calls to it.
  [[gnu::always_inline]] void prefetch(int x, int y) const {
    if (contains(x, y)) __builtin_prefetch(&cells_[index(x, y)]);
  }
  // Columns left..right-1 and rows top..bottom-1, all on the map.
  void fill(const savers::Rect& block, std::int32_t code);

  // One cell per pixel, like a canvas's pixels, and read as scattered: kept the same way. A
  // byte holds every code; falling stars and flakes read cells all over the screen each frame,
  // and bytes keep four times as many of them in each cache line (and in the cache) as the
  // codes' own 32 bits would.
  using Cells = std::vector<std::uint8_t, savers::PixelAllocator<std::uint8_t>>;
  const Cells& cells() const { return cells_; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  Cells cells_;
};

// The desktop's top-level windows in Z-order: GetTopWindow of the desktop window, GetWindow
// with GW_HWNDNEXT and GW_HWNDPREV, IsWindowVisible and GetWindowRect. 0 is no window.
class WindowList {
 public:
  using Handle = std::uintptr_t;

  WindowList() = default;
  WindowList(const WindowList&) = delete;
  WindowList& operator=(const WindowList&) = delete;
  virtual ~WindowList() = default;

  virtual Handle top() = 0;
  virtual Handle next(Handle window) = 0;      // the one below
  virtual Handle previous(Handle window) = 0;  // the one above
  virtual bool visible(Handle window) = 0;
  virtual savers::Rect screenRect(Handle window) = 0;
};

// A new map of the virtual screen, one cell per pixel in scene coordinates, with the visible
// windows marked: walked from the bottom of the Z-order up, so a window above overwrites what
// lies beneath it. A window is a surface unless it is as tall as the virtual screen or at least
// 99 % of its width wide or tall (the height is held against the width too); a window that is
// no surface clears its area.
SurfaceMap BuildSurfaceMap(const savers::ScreenGeometry& geometry, WindowList& windows);

// Writes CELL_LOGO for every set cell of the logo mask, centred on `area` (the primary monitor
// in scene coordinates).
void StampLogo(SurfaceMap& map, const savers::Rect& area);

}  // namespace rain
