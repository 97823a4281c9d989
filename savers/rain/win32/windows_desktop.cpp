#include "windows_desktop.h"

#include "gdi_handles.h"
#include "win32/raster_blit.h"

namespace rain {
namespace {

HWND WindowOf(WindowList::Handle handle) { return reinterpret_cast<HWND>(handle); }
WindowList::Handle HandleOf(HWND window) { return reinterpret_cast<WindowList::Handle>(window); }

}  // namespace

savers::ScreenGeometry WindowsDesktop::geometry() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)},
          {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
}

// Runs while the saver window is being created and not yet shown, so the copy holds the
// user's desktop with all its windows. The screen's device context spans every monitor in
// screen coordinates, so the virtual screen starts at its (possibly negative) origin. The copy
// is a memory canvas: the scene is drawn in memory and reaches the window in one copy a frame.
std::unique_ptr<savers::Canvas> WindowsDesktop::capture() {
  const win32common::gdi::WindowDC screen(nullptr);
  if (!screen) return nullptr;
  const savers::Rect area = geometry().virtualScreen;
  return savers::ReadRaster(screen.get(), area.left, area.top, area.width(), area.height());
}

WindowList::Handle WindowsZOrder::top() { return HandleOf(GetTopWindow(GetDesktopWindow())); }
WindowList::Handle WindowsZOrder::next(Handle window) { return HandleOf(GetWindow(WindowOf(window), GW_HWNDNEXT)); }
WindowList::Handle WindowsZOrder::previous(Handle window) { return HandleOf(GetWindow(WindowOf(window), GW_HWNDPREV)); }
bool WindowsZOrder::visible(Handle window) { return IsWindowVisible(WindowOf(window)) != FALSE; }
savers::Rect WindowsZOrder::screenRect(Handle window) {
  RECT rect{};
  GetWindowRect(WindowOf(window), &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace rain
