#pragma once
// A window list given as rectangles, for the tests and the native tools: windows from the top
// of the Z-order down, with handles 1, 2, ... in that order.

#include "surface_map.h"

#include <vector>

namespace rain {

struct ListedWindow {
  savers::Rect rect;
  bool visible = true;
};

class ListedWindows final : public WindowList {
 public:
  explicit ListedWindows(std::vector<ListedWindow> topFirst) : windows_(std::move(topFirst)) {}

  Handle top() override { return windows_.empty() ? 0 : 1; }
  Handle next(Handle window) override { return window < windows_.size() ? window + 1 : 0; }
  Handle previous(Handle window) override { return window > 1 ? window - 1 : 0; }
  bool visible(Handle window) override { return windows_[window - 1].visible; }
  savers::Rect screenRect(Handle window) override { return windows_[window - 1].rect; }

 private:
  std::vector<ListedWindow> windows_;
};

}  // namespace rain
