#include "tray_icon.h"

#include <cstring>

#include "core/gbk_text.h"

namespace kestrune::win32 {

TrayIcon::TrayIcon(HWND window, HICON icon) {
  // The first version's size (88 bytes on 32-bit Windows) with the 64-byte tip.
  data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data_.hWnd = window;
  data_.uID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(icon));
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = TrayCallbackMessage;
  data_.hIcon = icon;
  const std::string tip = Utf8ToGbk(TrayTip);
  std::memcpy(data_.szTip, tip.data(), std::min(tip.size(), sizeof(data_.szTip) - 1));
}

void TrayIcon::Add() { Shell_NotifyIconA(NIM_ADD, &data_); }

void TrayIcon::Remove() { Shell_NotifyIconA(NIM_DELETE, &data_); }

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
