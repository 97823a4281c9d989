/*
 * Moves rectangles from screen to scene coordinates by subtracting the virtual screen's top left
 * corner, and lists the monitors besides the primary; no state is kept.
 */
#include "screen_geometry.h"

#include <algorithm>

namespace savers {

ScreenGeometry SingleScreen(int width, int height) {
  const Rect screen{0, 0, width, height};
  return {screen, screen};
}

Rect SceneRect(const ScreenGeometry& geometry) {
  return {0, 0, geometry.virtualScreen.width(), geometry.virtualScreen.height()};
}

Rect ScreenToScene(const ScreenGeometry& geometry, const Rect& screenRect) {
  // With a virtual screen starting at x = -1920, the primary's left edge 0 becomes 1920 in the
  // scene.
  const int dx = geometry.virtualScreen.left;
  const int dy = geometry.virtualScreen.top;
  return {screenRect.left - dx, screenRect.top - dy, screenRect.right - dx, screenRect.bottom - dy};
}

Rect PrimaryInScene(const ScreenGeometry& geometry) { return ScreenToScene(geometry, geometry.primary); }

// Keeps the input order, and leaves out only exact matches of `primary`: a rectangle that merely
// overlaps it stays.
std::vector<Rect> MonitorsBesidePrimary(std::span<const Rect> monitors, const Rect& primary) {
  std::vector<Rect> others;
  for (const Rect& monitor : monitors) {
    const bool empty = monitor.width() <= 0 || monitor.height() <= 0;
    // Mirrored monitors are reported as one rectangle each: blank such a rectangle once.
    if (empty || monitor == primary || std::find(others.begin(), others.end(), monitor) != others.end()) continue;
    others.push_back(monitor);
  }
  return others;
}

}  // namespace savers
