#pragma once
// The window procedure of a window that belongs to a C++ object: the object comes in as
// CreateWindowEx's last argument, is kept in the window's GWLP_USERDATA from WM_NCCREATE on,
// and hears every message until WM_NCDESTROY.
//
//   class Owner {
//     void WindowAttached(HWND);                        // at WM_NCCREATE, before it is handled
//     LRESULT WindowMessage(UINT, WPARAM, LPARAM);      // every message, WM_NCCREATE included
//     void WindowDetached();                            // after WM_NCDESTROY; may delete the object
//   };
//   wc.lpfnWndProc = win32common::OwnedWindowProcedure<Owner>;
#include <windows.h>

namespace win32common {

template <typename Owner>
Owner* WindowOwner(HWND window) {
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

template <typename Owner>
LRESULT CALLBACK OwnedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* owner = WindowOwner<Owner>(window);
  if (!owner && message == WM_NCCREATE) {
    owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (owner) {
      owner->WindowAttached(window);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
  }
  // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after an owner let go of its window.
  if (!owner) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = owner->WindowMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    owner->WindowDetached();
  }
  return result;
}

}  // namespace win32common
