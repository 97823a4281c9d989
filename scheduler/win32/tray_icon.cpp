#include "tray_icon.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <string>
#include "core/gbk_text.h"

#include "form.h"

namespace kestrune::win32 {

TrayIcon::TrayIcon(HWND window, HICON icon) {
  data_.cbSize = sizeof(data_);
  data_.hWnd = window;
  // The window's icon is also the icon's id, as it always was (others ask the window for it).
  data_.uID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(icon));
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data_.uCallbackMessage = TrayCallbackMessage;
  data_.hIcon = icon;
  const std::wstring tip = Wide(TrayTip);
  tip.copy(data_.szTip, std::min(tip.size(), std::size(data_.szTip) - 1));
}

void TrayIcon::Add() {
  Shell_NotifyIconW(NIM_ADD, &data_);
  data_.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data_);
}

void TrayIcon::Remove() { Shell_NotifyIconW(NIM_DELETE, &data_); }

TrayEvent TrayIcon::Read(WPARAM wParam, LPARAM lParam) {
  return TrayEvent{LOWORD(lParam), POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)}};
}

UINT ListenForTaskbarCreated(HWND window) {
  const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  if (message == 0) return 0;
  // Newer systems drop broadcasts from a less privileged shell to an elevated program
  // unless the window lets them in; older ones lack the function and drop nothing.
  using AllowMessage = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    if (auto allow = reinterpret_cast<AllowMessage>(
            reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")))) {
      allow(window, message, 1 /* MSGFLT_ALLOW */, nullptr);
    }
  }
  return message;
}

}  // namespace kestrune::win32
