#pragma once
// The top-level windows of an X screen as rain's landing surfaces, top of the stacking order
// first: the window manager's list (_NET_CLIENT_LIST_STACKING, each widened by its
// _NET_FRAME_EXTENTS) where there is one, the root window's mapped InputOutput children
// otherwise.
#include "listed_windows.h"

#include <X11/Xlib.h>

#include <vector>

namespace rain::x11 {

// `drawn` is the window the scene is drawn on: it and the top-level window holding it are left
// out, and every rectangle is given relative to its top left corner.
std::vector<ListedWindow> TopLevelWindows(Display* display, Window drawn);

}  // namespace rain::x11
