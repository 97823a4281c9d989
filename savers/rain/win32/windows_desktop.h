#pragma once
// The real desktop behind the scene: its picture, its monitors and its windows in Z-order.

#include "rain_scene.h"
#include "surface_map.h"

#include <windows.h>

namespace rain {

// CaptureDesktop: copies the virtual screen into a memory canvas.
class WindowsDesktop final : public DesktopSource {
 public:
  savers::ScreenGeometry geometry() override;
  std::unique_ptr<savers::Canvas> capture() override;
};

class WindowsZOrder final : public WindowList {
 public:
  Handle top() override;
  Handle next(Handle window) override;
  Handle previous(Handle window) override;
  bool visible(Handle window) override;
  savers::Rect screenRect(Handle window) override;
};

}  // namespace rain
