#pragma once
// The real desktop behind the scene: its picture, its monitors, its windows in Z-order, and the
// back buffers of the frames.

#include "savers/common/win32/gdi_canvas.h"
#include "savers/rain/core/rain_scene.h"
#include "savers/rain/core/surface_map.h"

#include <windows.h>

namespace rain {

// CaptureDesktop: copies the virtual screen into a compatible bitmap.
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

// Bitmaps compatible with one window's device context.
class CompatibleBackBuffers final : public BackBufferMaker {
public:
    explicit CompatibleBackBuffers(HDC window) : window_(window) {}
    std::unique_ptr<savers::Canvas> make(int width, int height) override;

private:
    HDC window_;
};

}  // namespace rain
