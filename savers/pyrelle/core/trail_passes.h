#pragma once
// The two drawing passes of a slot step. Nothing is double-buffered: a trail is erased by
// plotting black over the pixels it remembers, so the passes plot one pixel per change.
//
// The passes are templates over the canvas type: on the memory canvas (a final class) every
// pixel call is then a direct, inlined store instead of a virtual call, which is most of a
// dense frame's cost. TailPass and HeadPass draw on any canvas.
#include <algorithm>
#include <array>

#include "savers/common/canvas.h"
#include "savers/common/runtime_random.h"
#include "savers/pyrelle/core/firework_slot.h"

namespace pyrelle {

struct PixelOffset {
  int dx = 0;
  int dy = 0;
  friend constexpr bool operator==(PixelOffset, PixelOffset) = default;
};

// The two pixels that thicken a head moving by (dx, dy): they sit behind it, across the
// motion. A head that did not move (0, 0) has none; callers never ask for it.
inline std::array<PixelOffset, 2> SidePixels(int dx, int dy) {
  if (dx == 0) {
    if (dy > 0) return {{{-1, -1}, {+1, -1}}};
    if (dy < 0) return {{{-1, +1}, {+1, +1}}};
    return {};
  }
  if (dy == 0) {
    if (dx > 0) return {{{-1, -1}, {-1, +1}}};
    return {{{+1, -1}, {+1, +1}}};
  }
  if (dx > 0) {
    if (dy > 0) return {{{0, -1}, {-1, 0}}};
    return {{{-1, 0}, {0, +1}}};
  }
  if (dy > 0) return {{{0, -1}, {+1, 0}}};
  return {{{+1, 0}, {0, +1}}};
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

// Indexes stay within one lap of the ring, so one correction suffices.
inline int WrapIndex(int index, int trailLength) {
  if (index >= trailLength) return index - trailLength;
  if (index < 0) return index + trailLength;
  return index;
}

template <typename CanvasType>
void Plot(CanvasType& canvas, TrailPoint point, savers::Colour colour) {
  canvas.setPixel(point.x, point.y, colour);
}

template <typename CanvasType>
void PlotSidePixels(CanvasType& canvas, TrailPoint point, int dx, int dy, savers::Colour colour) {
  if (dx == 0 && dy == 0) return;
  for (const PixelOffset offset : SidePixels(dx, dy)) {
    canvas.setPixel(point.x + offset.dx, point.y + offset.dy, colour);
  }
}

template <typename CanvasType>
void TailPassOn(FireworkSlot& slot, CanvasType& canvas) {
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
  const int depth = CrumbleDepth(t);
  for (int p = 0; p < count; ++p) {
    const TrailPoint kept = slot.trailPoint(p, oldest);
    const int victim = WrapIndex(slot.ringIndex + 1 + runtime::rand() % depth, t);
    const TrailPoint erased = slot.trailPoint(p, victim);
    slot.trailPoint(p, victim) = kept;
    if (erased.x != TrailPoint::OffCanvas) Plot(canvas, erased, savers::Black);
  }
}

template <typename CanvasType>
void HeadPassOn(FireworkSlot& slot, int particle, TrailPoint projected, const savers::Rect& client,
                savers::Colour frameColour, CanvasType& canvas) {
  const int t = slot.trailLength;
  if (t <= 0 || particle < 0 || particle >= ParticleCapacity) return;
  const int index = slot.ringIndex;
  const auto ring = [&slot, particle, t](int position) -> TrailPoint& {
    return slot.trailPoint(particle, WrapIndex(position, t));
  };
  ring(index) = projected;

  if (IsDrawable(client, projected.x, projected.y)) {
    const TrailPoint previous = ring(index - 1);
    if (projected != previous) {  // the pixel is already lit
      Plot(canvas, projected, frameColour);
      if (slot.thick && !slot.thickOff) {
        PlotSidePixels(canvas, projected, projected.x - previous.x, projected.y - previous.y, frameColour);
      }
    }
  } else {
    ring(index).x = TrailPoint::OffCanvas;
  }

  // side pixels last three frames; this wipes those drawn three frames ago
  if (slot.thick) {
    const TrailPoint a = ring(index - 3);
    const TrailPoint b = ring(index - 4);
    if (a.x != TrailPoint::OffCanvas && a != b) {
      PlotSidePixels(canvas, a, a.x - b.x, a.y - b.y, savers::Black);
    }
  }
}

}  // namespace passes
}  // namespace pyrelle
