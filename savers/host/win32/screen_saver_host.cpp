// The program entry and the saver window that every saver built on the host shares: it reads
// the command line, opens the full-screen window, the preview inside a given parent or the
// configuration dialog, and closes the full-screen window on the user's input.
#include "screen_saver.h"

#include "close_rules.h"
#include "command_line.h"
#include "win32/monitor_blanking.h"

#include <windowsx.h>

namespace {

using namespace savers::host;

constexpr wchar_t SaverClassName[] = L"WindowsScreenSaverClass";
constexpr wchar_t FullScreenCaption[] = L"Screen Saver";
constexpr wchar_t PreviewCaption[] = L"Preview";
constexpr int SaverIconId = 100;

// The one saver window of the process.
struct SaverWindowState {
  CloseRules rules;  // also tells a full-screen window from a preview
  MouseWatch mouse;
  UINT queryCancelAutoPlay = 0;
  savers::MonitorBlanking otherMonitors;  // a saver on the primary screen blanks the rest
};

SaverWindowState g_saver;

std::optional<SaverInput> InputOf(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_KEYDOWN:
      return SaverInput::Key;
    case WM_SYSKEYDOWN:
      return SaverInput::SystemKey;
    case WM_LBUTTONDOWN:
      return SaverInput::LeftButton;
    case WM_RBUTTONDOWN:
      return SaverInput::RightButton;
    case WM_MBUTTONDOWN:
      return SaverInput::MiddleButton;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) return SaverInput::Deactivated;
      return std::nullopt;
    case WM_ACTIVATEAPP:
      if (!wParam) return SaverInput::Deactivated;
      return std::nullopt;
    case WM_POWER:
      if (wParam == PWR_CRITICALRESUME) return SaverInput::PowerCriticalResume;
      return std::nullopt;
    case WM_POWERBROADCAST:
      return PowerBroadcastInput(static_cast<unsigned>(wParam));
    default:
      if (g_saver.queryCancelAutoPlay != 0 && message == g_saver.queryCancelAutoPlay) {
        return SaverInput::QueryCancelAutoPlay;
      }
      return std::nullopt;
  }
}

// The host sees each message first, then hands it to the saver.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const std::optional<SaverInput> input = InputOf(message, wParam)) {
    if (ClosesOn(g_saver.rules, *input)) PostMessageW(window, WM_CLOSE, 0, 0);
  }
  switch (message) {
    case WM_MOUSEMOVE:
      if (g_saver.rules.mode == WindowMode::FullScreen) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &at);
        if (g_saver.mouse.movedTooFar({at.x, at.y})) PostMessageW(window, WM_CLOSE, 0, 0);
      }
      break;
    case WM_DESTROY:
      g_saver.otherMonitors.close();
      PostQuitMessage(0);
      break;
    case WM_TIMER:
      // Gives the rest of the time slice away, so that a saver on a 1 ms timer leaves
      // the machine some air.
      Sleep(0);
      break;
    default:
      break;
  }
  return ScreenSaverProc(window, message, wParam, lParam);
}

bool RegisterSaverClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(SaverIconId));  // none is fine
  windowClass.hCursor = nullptr;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = SaverClassName;
  return RegisterClassW(&windowClass) != 0;
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return ExitNoWindow;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

RECT FullScreenRectangle(FullScreenArea area) {
  if (area == FullScreenArea::VirtualDesktop) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int RunFullScreen(HINSTANCE instance) {
  if (HWND running = FindWindowW(SaverClassName, FullScreenCaption)) {
    SetForegroundWindow(running);
    return 0;
  }
  g_saver.rules = {WindowMode::FullScreen, ScreenSaverHostSettings.notices, Platform::WindowsNT};
  if (ScreenSaverHostSettings.notices == SystemNotices::CloseSaver) {
    g_saver.queryCancelAutoPlay = RegisterWindowMessageW(L"QueryCancelAutoPlay");
  }
  POINT cursor;
  if (GetCursorPos(&cursor)) g_saver.mouse.setReference({cursor.x, cursor.y});

  RegisterSaverClass(instance);
  const RECT area = FullScreenRectangle(ScreenSaverHostSettings.fullScreenArea);
  // Made hidden and shown only once the other monitors are covered, so that their live
  // desktop never shows beside a running saver.
  HWND window = CreateWindowExW(WS_EX_TOPMOST, SaverClassName, FullScreenCaption, WS_POPUP, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
  if (!window) return ExitNoWindow;
  if (ScreenSaverHostSettings.fullScreenArea == FullScreenArea::PrimaryScreen) {
    g_saver.otherMonitors.open(instance, window);
  }
  ShowWindow(window, SW_SHOW);
  // Started by a program in the background, the window may not get the foreground by
  // itself, and keys would then go to the window beneath it.
  SetForegroundWindow(window);
  SetCursor(nullptr);
  return RunMessageLoop();
}

int RunPreview(HINSTANCE instance, HWND parent) {
  if (!IsWindow(parent)) return ExitNoWindow;
  g_saver.rules = {WindowMode::Preview, ScreenSaverHostSettings.notices, Platform::WindowsNT};

  RegisterSaverClass(instance);
  RECT client{};
  GetClientRect(parent, &client);
  HWND window = CreateWindowExW(0, SaverClassName, PreviewCaption, WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                client.bottom, parent, nullptr, instance, nullptr);
  if (!window) return ExitNoWindow;
  return RunMessageLoop();
}

// Dialog procedures return a pointer-sized value; the hook returns a BOOL.
INT_PTR CALLBACK ConfigureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
}

int RunConfigure(HINSTANCE instance, HWND owner) {
  RegisterDialogClasses(instance);
  return static_cast<int>(
      DialogBoxParamW(instance, MAKEINTRESOURCEW(ScreenSaverConfigureDialogId), owner, ConfigureDialogProc, 0));
}

HWND WindowFromNumber(std::uint64_t number) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number)); }

}  // namespace

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      if (g_saver.rules.mode == WindowMode::FullScreen) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_SYSCOMMAND:
      // A saver already runs: the system's own timeout must not start another.
      if (g_saver.rules.mode == WindowMode::FullScreen && (wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      break;
  }
  // For the preview child, the default procedure passes help and context-menu requests on
  // to the parent window.
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const Command command = ReadCommandLine(commandLine ? commandLine : "", ScreenSaverHostSettings.configureSyntax);
  switch (command.mode) {
    case RunMode::FullScreen:
      return RunFullScreen(instance);
    case RunMode::Preview:
      return RunPreview(instance, WindowFromNumber(command.window));
    case RunMode::Configure: {
      HWND owner = nullptr;
      if (command.owner == DialogOwner::ForegroundWindow) owner = GetForegroundWindow();
      if (command.owner == DialogOwner::GivenWindow && IsWindow(WindowFromNumber(command.window))) {
        owner = WindowFromNumber(command.window);
      }
      return RunConfigure(instance, owner);
    }
    case RunMode::ChangePassword:
      // Screen saver passwords belong to Windows 95/98/Me, which this build does not run
      // on; later Windows lock the session themselves.
      return ExitUnsupported;
    case RunMode::Unknown:
      return ExitUnsupported;
  }
  return ExitUnsupported;
}
