#include "scheduler/win32/tray_icon.h"

#include <cstring>

#include "scheduler/core/gbk_text.h"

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

}  // namespace kestrune::win32
