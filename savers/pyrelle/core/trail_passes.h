#pragma once
// The two drawing passes of a slot step. Nothing is double-buffered: a trail is erased by
// plotting black over the pixels it remembers, so the passes plot one pixel per change.
//
// The passes are templates over the canvas type: on the memory canvas (a final class) every
// pixel call is then a direct, inlined store instead of a virtual call, which is most of a
// dense frame's cost. TailPass and HeadPass draw on any canvas.
#include <algorithm>
#include <array>
#include <cstdint>

#include "canvas.h"
#include "changed_areas.h"
#include "firework_slot.h"
#include "runtime_random.h"

namespace pyrelle {

struct PixelOffset {
  int dx = 0;
  int dy = 0;
  friend constexpr bool operator==(PixelOffset, PixelOffset) = default;
};

// Which of the nine directions (dx, dy) points to, by the signs of its coordinates:
// (sign(dx) + 1) * 3 + sign(dy) + 1; 4 is no motion.
inline int MotionClass(int dx, int dy) {
  const int signX = (dx > 0) - (dx < 0);
  const int signY = (dy > 0) - (dy < 0);
  return (signX + 1) * 3 + signY + 1;
}

// The two pixels that thicken a head moving by (dx, dy), by motion class: they sit behind it,
// across the motion. A head that did not move (class 4) has none; callers never ask for it.
inline constexpr std::array<std::array<PixelOffset, 2>, 9> SidePixelTable = {{
    {{{+1, 0}, {0, +1}}},    // dx < 0, dy < 0
    {{{+1, -1}, {+1, +1}}},  // dx < 0, dy = 0
    {{{0, -1}, {+1, 0}}},    // dx < 0, dy > 0
    {{{-1, +1}, {+1, +1}}},  // dx = 0, dy < 0
    {},                      // no motion
    {{{-1, -1}, {+1, -1}}},  // dx = 0, dy > 0
    {{{-1, 0}, {0, +1}}},    // dx > 0, dy < 0
    {{{-1, -1}, {-1, +1}}},  // dx > 0, dy = 0
    {{{0, -1}, {-1, 0}}},    // dx > 0, dy > 0
}};

// A table instead of a chain of branches, as a dense frame asks this some 10 000 times.
inline std::array<PixelOffset, 2> SidePixels(int dx, int dy) {
  return SidePixelTable[static_cast<std::size_t>(MotionClass(dx, dy))];
}

// How far back in a trail of `trailLength` points the crumbling tail may erase.
inline int CrumbleDepth(int trailLength) { return 1 + static_cast<int>(0.4f * static_cast<float>(trailLength)); }

// A projected point the canvas can show: strictly inside the client rectangle.
inline bool IsDrawable(const savers::Rect& client, int sx, int sy) {
  return client.left < sx && sx < client.right && client.top < sy && sy < client.bottom;
}

// Erases, twinkles or crumbles the oldest trail points of the first tailCount particles.
void TailPass(FireworkSlot& slot, savers::Canvas& canvas);

// Stores the particle's projected point in its trail and draws the head (and its side
// pixels) where it moved; wipes the side pixels drawn three frames ago.
void HeadPass(FireworkSlot& slot, int particle, TrailPoint projected, const savers::Rect& client,
              savers::Colour frameColour, savers::Canvas& canvas);

namespace passes {

// value % divisor for a generator value (0 .. RandMax) and a divisor of at least 1, by a
// multiplication instead of a division: the crumbling draws one per particle. Exact: with
// m = ceil(2^32 / d), floor(n * m / 2^32) is floor(n / d) for every n below 2^32 / d, which a
// value of 15 bits always is.
class SmallModulus {
 public:
  explicit SmallModulus(int divisor)
      : divisor_(static_cast<std::uint32_t>(divisor)), inverse_(((std::uint64_t{1} << 32) + divisor_ - 1) / divisor_) {}

  int of(int value) const {
    const auto n = static_cast<std::uint32_t>(value);
    const auto quotient = static_cast<std::uint32_t>((n * inverse_) >> 32);
    return static_cast<int>(n - quotient * divisor_);
  }

 private:
  std::uint32_t divisor_;
  std::uint64_t inverse_;
};

// Indexes stay within one lap of the ring, so one correction suffices.
inline int WrapIndex(int index, int trailLength) {
  if (index >= trailLength) return index - trailLength;
  if (index < 0) return index + trailLength;
  return index;
}

// Where the passes plot: any canvas through its pixel call, or the memory canvas's pixels
// stored directly. Both are small values the loops keep in registers.
struct CanvasPixels {
  savers::Canvas* canvas;
  void setPixel(int x, int y, savers::Colour colour) const { canvas->setPixel(x, y, colour); }
};

struct RasterPixels {
  savers::Colour* pixels;  // rows from the top, `width` each
  unsigned width;
  unsigned height;
  // Points with x in 1 .. width - 2 and y in 1 .. height - 2 have all eight neighbours on the
  // canvas: their side pixels need no test of their own. 0 when there are no such points.
  unsigned innerWidth;
  unsigned innerHeight;
  // The side pixels of SidePixelTable as distances in pixels from the head on this canvas.
  std::array<std::array<std::ptrdiff_t, 2>, 9> sideSteps;
  // Where the stores are noted, as the canvas's own calls would note them (null: nowhere).
  savers::ChangedAreas* changes;

  RasterPixels(savers::Colour* canvasPixels, int canvasWidth, int canvasHeight,
               savers::ChangedAreas* changedAreas = nullptr)
      : pixels(canvasPixels),
        width(static_cast<unsigned>(canvasWidth)),
        height(static_cast<unsigned>(canvasHeight)),
        innerWidth(canvasWidth > 2 ? static_cast<unsigned>(canvasWidth - 2) : 0u),
        innerHeight(canvasHeight > 2 ? static_cast<unsigned>(canvasHeight - 2) : 0u),
        sideSteps{},
        changes(changedAreas) {
    for (std::size_t motion = 0; motion < SidePixelTable.size(); ++motion) {
      for (std::size_t side = 0; side < 2; ++side) {
        const PixelOffset offset = SidePixelTable[motion][side];
        sideSteps[motion][side] = static_cast<std::ptrdiff_t>(offset.dy) * canvasWidth + offset.dx;
      }
    }
  }

  // As the memory canvas's own pixel call: what lies outside is left out.
  void setPixel(int x, int y, savers::Colour colour) const {
    const auto column = static_cast<unsigned>(x);
    const auto row = static_cast<unsigned>(y);
    if (column < width && row < height) {
      pixels[static_cast<std::size_t>(row) * width + column] = colour;
      if (changes) changes->note({x, y, x + 1, y + 1});
    }
  }

  // The point and its side pixels for the motion class, in that order; a point away from the
  // edges is tested once for all three.
  [[gnu::always_inline]] void setPixelAndSides(TrailPoint point, bool withPoint, int motion,
                                               savers::Colour colour) const {
    const auto innerColumn = static_cast<unsigned>(point.x - 1);
    const auto innerRow = static_cast<unsigned>(point.y - 1);
    if (innerColumn < innerWidth && innerRow < innerHeight) {
      savers::Colour* const at = pixels + (static_cast<std::size_t>(innerRow + 1) * width + innerColumn + 1);
      if (withPoint) at[0] = colour;
      const auto& steps = sideSteps[static_cast<std::size_t>(motion)];
      at[steps[0]] = colour;
      at[steps[1]] = colour;
      // One box for the three: the head's eight neighbours hold both side pixels.
      if (changes) changes->note({point.x - 1, point.y - 1, point.x + 2, point.y + 2});
      return;
    }
    if (withPoint) setPixel(point.x, point.y, colour);
    for (const PixelOffset offset : SidePixelTable[static_cast<std::size_t>(motion)]) {
      setPixel(point.x + offset.dx, point.y + offset.dy, colour);
    }
  }
};

template <typename CanvasType>
void Plot(const CanvasType& canvas, TrailPoint point, savers::Colour colour) {
  canvas.setPixel(point.x, point.y, colour);
}

// Always inlined: as a call it made the particle loop spill and reload a dozen registers.
template <typename CanvasType>
[[gnu::always_inline]] inline void PlotSidePixels(const CanvasType& canvas, TrailPoint point, int dx, int dy,
                                                  savers::Colour colour) {
  if (dx == 0 && dy == 0) return;
  for (const PixelOffset offset : SidePixels(dx, dy)) {
    canvas.setPixel(point.x + offset.dx, point.y + offset.dy, colour);
  }
}

[[gnu::always_inline]] inline void PlotSidePixels(const RasterPixels& canvas, TrailPoint point, int dx, int dy,
                                                  savers::Colour colour) {
  if (dx == 0 && dy == 0) return;
  canvas.setPixelAndSides(point, false, MotionClass(dx, dy), colour);
}

// A head that moved, then its side pixels when the slot draws them.
template <typename CanvasType>
[[gnu::always_inline]] inline void PlotHead(const CanvasType& canvas, TrailPoint point, bool withSides, int dx, int dy,
                                            savers::Colour colour) {
  Plot(canvas, point, colour);
  if (withSides) PlotSidePixels(canvas, point, dx, dy, colour);
}

[[gnu::always_inline]] inline void PlotHead(const RasterPixels& canvas, TrailPoint point, bool withSides, int dx,
                                            int dy, savers::Colour colour) {
  if (withSides && !(dx == 0 && dy == 0)) {
    canvas.setPixelAndSides(point, true, MotionClass(dx, dy), colour);
  } else {
    Plot(canvas, point, colour);
  }
}

template <typename CanvasType>
void TailPassOn(FireworkSlot& slot, const CanvasType& canvas) {
  const int t = slot.trailLength;
  const int count = std::clamp(slot.tailCount, 0, ParticleCapacity);
  if (t <= 0 || count == 0) return;  // before the first launch there is no ring to read
  const int oldest = WrapIndex(slot.ringIndex + 1, t);
  const int nextOldest = WrapIndex(slot.ringIndex + 2, t);

  if (slot.erasing) {
    for (int p = 0; p < count; ++p) {
      const TrailPoint point = slot.trailPoint(p, oldest);
      if (point.x != TrailPoint::OffCanvas) Plot(canvas, point, savers::Black);
    }
    return;
  }

  if (slot.sparkle && slot.frame > 80) {
    // points where a particle hung still twinkle, less often as the burst nears its end
    const int remaining = slot.life - slot.frame;
    for (int p = 0; p < count; ++p) {
      const TrailPoint point = slot.trailPoint(p, oldest);
      if (point.x == TrailPoint::OffCanvas) continue;
      if (point == slot.trailPoint(p, nextOldest)) {
        if (runtime::rand() % 40 < remaining) Plot(canvas, point, savers::White);
      } else {
        Plot(canvas, point, savers::Black);
      }
    }
    return;
  }

  // Crumbling: a point a little newer than the oldest is erased in its place, and the oldest
  // moves into its slot, so the ends of the trails break up unevenly.
  const SmallModulus depth(CrumbleDepth(t));
  for (int p = 0; p < count; ++p) {
    const TrailPoint kept = slot.trailPoint(p, oldest);
    const int victim = WrapIndex(slot.ringIndex + 1 + depth.of(runtime::rand()), t);
    const TrailPoint erased = slot.trailPoint(p, victim);
    slot.trailPoint(p, victim) = kept;
    if (erased.x != TrailPoint::OffCanvas) Plot(canvas, erased, savers::Black);
  }
}

// What every head of one slot step shares: the ring rows it writes and reads, and whether side
// pixels are drawn and wiped. Worked out once per step, and held in locals rather than read
// from the slot, whose fields every pixel store could otherwise change as far as the compiler
// knows.
struct HeadRows {
  TrailPoint* current;
  TrailPoint* previous;
  TrailPoint* threeAgo;
  TrailPoint* fourAgo;
  bool drawSides;
  bool wipeSides;
};

// For a slot with a trail (trailLength > 0).
inline HeadRows RowsOf(FireworkSlot& slot) {
  const int t = slot.trailLength;
  const int index = slot.ringIndex;
  const auto row = [&slot, t](int position) {
    return slot.trail[static_cast<std::size_t>(WrapIndex(position, t))].data();
  };
  return {row(index), row(index - 1), row(index - 3), row(index - 4), slot.thick && !slot.thickOff, slot.thick};
}

template <typename CanvasType>
[[gnu::always_inline]] inline void HeadPassOn(const HeadRows& rows, int particle, TrailPoint projected,
                                              const savers::Rect& client, savers::Colour frameColour,
                                              const CanvasType& canvas) {
  rows.current[particle] = projected;

  if (IsDrawable(client, projected.x, projected.y)) {
    const TrailPoint previous = rows.previous[particle];
    if (projected != previous) {  // the pixel is already lit
      PlotHead(canvas, projected, rows.drawSides, projected.x - previous.x, projected.y - previous.y, frameColour);
    }
  } else {
    rows.current[particle].x = TrailPoint::OffCanvas;
  }

  // side pixels last three frames; this wipes those drawn three frames ago
  if (rows.wipeSides) {
    const TrailPoint a = rows.threeAgo[particle];
    const TrailPoint b = rows.fourAgo[particle];
    if (a.x != TrailPoint::OffCanvas && a != b) {
      PlotSidePixels(canvas, a, a.x - b.x, a.y - b.y, savers::Black);
    }
  }
}

}  // namespace passes
}  // namespace pyrelle
