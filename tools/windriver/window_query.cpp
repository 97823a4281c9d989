/*
 * Collects window handles and takes snapshots of their state. Both enumerations share one
 * callback, which appends to a vector passed through LPARAM, and the caption search walks that
 * list in enumeration order. Text is fetched by message under a time limit, for snapshots and
 * caption search alike. Accessibility data takes a separate path: oleacc is resolved at run time,
 * and the object it returns is released before the result goes back.
 */
#include "window_query.h"

#include <initguid.h>
#include <oleacc.h>

namespace {

constexpr UINT kAnswerTimeoutMs = 2000;

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  // TRUE keeps the enumeration going; FALSE would end it at this window.
  return TRUE;
}

}  // namespace

std::wstring ReadWindowText(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      kAnswerTimeoutMs, &copied);
  // Drops the terminator that the extra character made room for: "Save" gives length 4, a buffer
  // of 5 and copied 4.
  text.resize(copied);
  return text;
}

WindowInfo DescribeWindow(HWND hwnd) {
  WindowInfo info{};
  info.hwnd = hwnd;
  info.parent = GetAncestor(hwnd, GA_PARENT);
  wchar_t cls[256] = {};
  GetClassNameW(hwnd, cls, 256);
  info.className = cls;
  info.text = ReadWindowText(hwnd);
  info.controlId = GetDlgCtrlID(hwnd);
  GetWindowThreadProcessId(hwnd, &info.processId);
  info.visible = IsWindowVisible(hwnd) != FALSE;
  info.enabled = IsWindowEnabled(hwnd) != FALSE;
  info.topmost = (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  GetWindowRect(hwnd, &info.rect);
  return info;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> list;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::vector<HWND> DescendantWindows(HWND parent) {
  std::vector<HWND> list;
  EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&list));
  return list;
}

HWND FindTopLevelByCaption(const std::wstring& caption) {
  for (HWND hwnd : TopLevelWindows()) {
    if (ReadWindowText(hwnd) == caption) return hwnd;
  }
  return nullptr;
}

AccessibleInfo ReadAccessible(HWND hwnd) {
  AccessibleInfo info;
  // Runs once, on the first call; a failed load is remembered too, so later calls return with
  // found still false.
  static const HMODULE oleacc = [] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return LoadLibraryW(L"oleacc.dll");
  }();
  if (!oleacc) return info;
  using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  const auto fromWindow =
      reinterpret_cast<FromWindow>(reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
  if (!fromWindow) return info;
  IAccessible* object = nullptr;
  if (FAILED(fromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&object))) ||
      !object) {
    return info;
  }
  info.found = true;
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  // S_FALSE also counts as success but means there is no name, hence the exact comparison with
  // S_OK.
  if (object->get_accName(self, &name) == S_OK && name) {
    info.hasName = true;
    info.name.assign(name, SysStringLen(name));
  }
  SysFreeString(name);
  VARIANT role{};
  // A role may also come back as a string; info.role then stays 0 and VariantClear frees the
  // string.
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) info.role = role.lVal;
  VariantClear(&role);
  object->Release();
  return info;
}
