#include "monitor_blanking.h"

#include "screen_geometry.h"

#include <windowsx.h>

namespace savers {
namespace {

constexpr wchar_t BlankingClassName[] = L"SaverMonitorBlanking";

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
  reinterpret_cast<std::vector<Rect>*>(list)->push_back({rect->left, rect->top, rect->right, rect->bottom});
  return TRUE;
}

// The saver window that a blanking window passes input on to (GWLP_USERDATA).
HWND SaverOf(HWND blanking) { return reinterpret_cast<HWND>(GetWindowLongPtrW(blanking, GWLP_USERDATA)); }

// A mouse move over a blanking window, given to the saver as a move in its own client
// coordinates: its mouse rules measure the distance from where they first saw the cursor.
void PassMouseMove(HWND blanking, LPARAM lParam) {
  const HWND saver = SaverOf(blanking);
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(blanking, &at);
  ScreenToClient(saver, &at);
  SendMessageW(saver, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
}

LRESULT CALLBACK BlankingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      return 0;
    case WM_MOUSEACTIVATE:
      // A click here must reach the saver's rules as a click, not move the activation.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      PassMouseMove(window, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SendMessageW(SaverOf(window), message, wParam, lParam);
      return 0;
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void RegisterBlankingClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = BlankingWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = BlankingClassName;
  RegisterClassW(&windowClass);  // already registered is fine
}

}  // namespace

void MonitorBlanking::open(HINSTANCE instance, HWND saverWindow) {
  std::vector<Rect> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  const Rect primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const std::vector<Rect> others = MonitorsBesidePrimary(monitors, primary);
  if (others.empty()) return;
  RegisterBlankingClass(instance);
  for (const Rect& monitor : others) {
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, BlankingClassName, L"", WS_POPUP,
                                  monitor.left, monitor.top, monitor.width(), monitor.height(), saverWindow, nullptr,
                                  instance, saverWindow);
    // A monitor left uncovered is a blemish, not a reason to give up the saver.
    if (!window) continue;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    windows_.push_back(window);
  }
}

void MonitorBlanking::close() {
  for (HWND window : windows_) DestroyWindow(window);
  windows_.clear();
}

}  // namespace savers
