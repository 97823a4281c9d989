#pragma once
// The two drawing passes of a slot step. Nothing is double-buffered: a trail is erased by
// plotting black over the pixels it remembers, so the passes plot one pixel per change.
#include <array>

#include "savers/common/canvas.h"
#include "savers/pyrelle/core/firework_slot.h"

namespace pyrelle {

struct PixelOffset {
  int dx = 0;
  int dy = 0;
  friend constexpr bool operator==(PixelOffset, PixelOffset) = default;
};

// The two pixels that thicken a head moving by (dx, dy): they sit behind it, across the
// motion. A head that did not move (0, 0) has none; callers never ask for it.
std::array<PixelOffset, 2> SidePixels(int dx, int dy);

// How far back in a trail of `trailLength` points the crumbling tail may erase.
int CrumbleDepth(int trailLength);

// A projected point the canvas can show: strictly inside the client rectangle.
bool IsDrawable(const savers::Rect& client, int sx, int sy);

// Erases, twinkles or crumbles the oldest trail points of the first tailCount particles.
void TailPass(FireworkSlot& slot, savers::Canvas& canvas);

// Stores the particle's projected point in its trail and draws the head (and its side
// pixels) where it moved; wipes the side pixels drawn three frames ago.
void HeadPass(FireworkSlot& slot, int particle, TrailPoint projected, const savers::Rect& client,
              savers::Colour frameColour, savers::Canvas& canvas);

}  // namespace pyrelle
