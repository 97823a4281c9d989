#pragma once
// The contract between the screen saver host (program entry, command line, saver window,
// closing on input) and a saver built on it. The saver supplies the three hooks and
// `ScreenSaverHostSettings`; the host supplies `DefScreenSaverProc` and the entry point.

#include "close_rules.h"
#include "command_line.h"

#include <windows.h>

namespace savers::host {

// How large the full-screen window is.
enum class FullScreenArea {
  PrimaryScreen,   // the primary monitor at (0, 0)
  VirtualDesktop,  // the bounding box of all monitors
};

// What differs between the savers built on the host.
struct HostSettings {
  FullScreenArea fullScreenArea = FullScreenArea::PrimaryScreen;
  // Whether power and autoplay notices end the full-screen run.
  SystemNotices notices = SystemNotices::Ignored;
  // Whether "c:" followed by a decimal handle names the configuration dialog's owner.
  ConfigureHandleSyntax configureSyntax = ConfigureHandleSyntax::Ignored;
};

}  // namespace savers::host

// Defined by the saver.
extern const savers::host::HostSettings ScreenSaverHostSettings;

extern "C" {

// The saver window's procedure. It sees every message after the host has acted on it and passes
// what it does not handle to DefScreenSaverProc.
LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The procedure of dialog 2003, shown for "c" and for an empty command line.
BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Called before dialog 2003 is created, to register window classes its controls need.
BOOL WINAPI RegisterDialogClasses(HANDLE instance);

// Defined by the host: the default handling of the saver window's messages.
LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// The configuration dialog's resource id.
inline constexpr int ScreenSaverConfigureDialogId = 2003;
