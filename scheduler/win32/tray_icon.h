#pragma once
// The notification-area icon, through the wide call and the shell's current protocol: the
// tip in any code page, callbacks that tell a click or a keyboard selection (NIN_SELECT,
// NIN_KEYSELECT) and the menu request (WM_CONTEXTMENU) with the icon's anchor point.
#include <windows.h>
#include <shellapi.h>

namespace kestrune::win32 {

inline constexpr char TrayTip[] = "Kestrune(定时关机)2.0正在运行";
inline constexpr UINT TrayCallbackMessage = WM_APP + 1;

// One callback of the icon: lParam's low word is the event, wParam the anchor in screen
// coordinates (the icon for the keyboard, the pointer for the mouse).
struct TrayEvent {
  UINT event;
  POINT anchor;
};

class TrayIcon {
 public:
  TrayIcon(HWND window, HICON icon);

  // A repeated add is refused by the shell and leaves the one icon.
  void Add();
  void Remove();

  static bool IsCallback(UINT message) { return message == TrayCallbackMessage; }
  static TrayEvent Read(WPARAM wParam, LPARAM lParam);

 private:
  NOTIFYICONDATAW data_{};
};

// Registers the message the shell broadcasts when it (re)starts, and lets it through to
// `window` even when the program runs with more rights than the shell. 0 when unavailable.
UINT ListenForTaskbarCreated(HWND window);

}  // namespace kestrune::win32
