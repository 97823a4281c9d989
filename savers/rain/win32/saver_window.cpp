// The winter scene's saver window: the scene starts when the window is created, a 1 ms timer
// and every paint request render one frame, and the scene ends with the window.
#include "rain_random.h"
#include "rain_scene.h"
#include "raster_frames.h"
#include "screen_saver.h"
#include "win32/gdi_canvas.h"
#include "windows_desktop.h"
#include "windows_registry.h"

const savers::host::HostSettings ScreenSaverHostSettings{
    savers::host::FullScreenArea::VirtualDesktop,
    savers::host::SystemNotices::CloseSaver,
    savers::host::ConfigureHandleSyntax::Accepted,
};

namespace {

constexpr UINT_PTR FrameTimer = 1;

// One scene per process, alive from WM_CREATE to WM_DESTROY.
rain::Scene g_scene;

std::uint32_t SeedOfNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return rain::SceneSeed(now.wSecond, now.wMinute, now.wDay);
}

void OnCreate(HWND window) {
  rain::WindowsRegistry registry;
  rain::WindowsDesktop desktop;
  rain::WindowsZOrder windows;
  rain::StartScene(g_scene, {registry, desktop, windows, SeedOfNow});
  SetTimer(window, FrameTimer, 1, nullptr);
}

// The frame is copied at (0, 0) in the virtual screen's size: the full-screen window covers the
// virtual screen from its origin, so each pixel lands where it was captured, and a small preview
// shows the top left of the scene at full scale.
void OnFrame(HWND window) {
  const win32common::gdi::WindowDC dc(window);
  if (!dc) return;
  savers::GdiCanvas screen(dc.get(), g_scene.rect.width(), g_scene.rect.height());
  // The frame is drawn in memory, where the scene's thousands of short lines cost a few
  // stores each, and copied to the window once.
  rain::RasterBackBuffers backBuffers;
  rain::RenderFrame(g_scene, screen, backBuffers);
}

void OnDestroy(HWND window) {
  rain::EndScene(g_scene);
  KillTimer(window, FrameTimer);
  // The host has posted the quit message: the process ends with exit code 0 once this
  // message returns, and no frame runs before that.
}

}  // namespace

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      break;
    case WM_TIMER:
    case WM_PAINT:
      OnFrame(window);
      break;
    case WM_DESTROY:
      OnDestroy(window);
      break;
    default:
      break;
  }
  return DefScreenSaverProc(window, message, wParam, lParam);
}
