#pragma once
// The DPI a window is drawn at. With per-monitor awareness each monitor has its own and a
// window moved between monitors changes it; systems without the per-window query (before
// Windows 10 1607, and Wine 8 builds that lack it) have the one system DPI.
#include <windows.h>

namespace kestrune::win32 {

inline constexpr int DefaultDpi = 96;

// The system's logical DPI (LOGPIXELSY of the screen).
int SystemDpi();
// The window's DPI where the system can tell it, else the system's.
int WindowDpi(HWND window);
// A length in pixels at 96 DPI, at `dpi`.
inline int ScaleFrom96(int pixels, int dpi) { return MulDiv(pixels, dpi, DefaultDpi); }

}  // namespace kestrune::win32
