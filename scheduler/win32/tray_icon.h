#pragma once
// The notification-area icon: the ANSI record of the first shell version, whose callbacks
// come to the main window as WM_MOUSEMOVE with the icon's id in wParam and the mouse
// message in lParam.
#include <windows.h>
#include <shellapi.h>

namespace kestrune::win32 {

inline constexpr char TrayTip[] = "Kestrune(定时关机)2.0正在运行";
inline constexpr UINT TrayCallbackMessage = WM_MOUSEMOVE;

class TrayIcon {
 public:
  TrayIcon(HWND window, HICON icon);

  // A repeated add is refused by the shell and leaves the one icon.
  void Add();
  void Remove();

  // True for a callback of this icon, false for ordinary mouse movement over the window
  // (whose wParam holds key flags, never the icon's handle).
  bool IsCallback(WPARAM wParam) const { return wParam == static_cast<WPARAM>(data_.uID); }

 private:
  NOTIFYICONDATAA data_{};
};

// Registers the message the shell broadcasts when it (re)starts, and lets it through to
// `window` even when the program runs with more rights than the shell. 0 when unavailable.
UINT ListenForTaskbarCreated(HWND window);

}  // namespace kestrune::win32
