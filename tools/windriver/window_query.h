#pragma once
// Looking at other programs' windows: finding, listing, reading texts.
#include <windows.h>

#include <string>
#include <vector>

struct WindowInfo {
  HWND hwnd;
  HWND parent;
  std::wstring className;
  std::wstring text;
  int controlId;
  DWORD processId;
  bool visible;
  bool enabled;
  bool topmost;  // WS_EX_TOPMOST
  RECT rect;     // screen coordinates
};

WindowInfo DescribeWindow(HWND hwnd);
std::vector<HWND> TopLevelWindows();
std::vector<HWND> DescendantWindows(HWND parent);
// The first top-level window whose caption is exactly `caption`, or null.
HWND FindTopLevelByCaption(const std::wstring& caption);
// Reads a window's text without hanging on a window that does not answer.
std::wstring ReadWindowText(HWND hwnd);

struct AccessibleInfo {
  bool found = false;
  bool hasName = false;
  std::wstring name;
  long role = 0;
};
// The client object of a window as assistive technology sees it (through oleacc, loaded
// when first needed).
AccessibleInfo ReadAccessible(HWND hwnd);
