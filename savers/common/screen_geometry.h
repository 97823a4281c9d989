#pragma once
// The monitors of a desk as a saver sees them. Windows gives every rectangle in screen
// coordinates, whose origin is the primary monitor's top left corner, so a monitor left of or
// above the primary has negative coordinates. A scene covering all monitors works in its own
// coordinates instead: (0, 0) is the top left corner of the virtual screen.

#include "canvas.h"

#include <span>
#include <vector>

namespace savers {

struct ScreenGeometry {
  Rect virtualScreen;  // SM_XVIRTUALSCREEN .. + SM_CXVIRTUALSCREEN, and the same for y
  Rect primary;        // the primary monitor: (0, 0) to SM_CXSCREEN, SM_CYSCREEN
};

// One monitor and nothing else, as on a desk with a single screen of `width` x `height`.
ScreenGeometry SingleScreen(int width, int height);

// The scene's own rectangle: (0, 0) to the virtual screen's size.
Rect SceneRect(const ScreenGeometry& geometry);

// A rectangle in screen coordinates, moved into scene coordinates.
Rect ScreenToScene(const ScreenGeometry& geometry, const Rect& screenRect);

// The primary monitor within the scene.
Rect PrimaryInScene(const ScreenGeometry& geometry);

// The monitors a saver that draws on the primary monitor only must cover in black: every
// monitor but the primary one, each once.
std::vector<Rect> MonitorsBesidePrimary(std::span<const Rect> monitors, const Rect& primary);

}  // namespace savers
