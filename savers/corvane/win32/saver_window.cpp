/*
 * Ends the full-screen saver on mouse, key or deactivation messages. Handlers post WM_CLOSE
 * through close() instead of destroying the window, so the current message can still finish its
 * default processing. This class's table is tried first and FlockView sees what it leaves, so a
 * message listed in both reaches the base handler only if it is called explicitly.
 */
#include "saver_window.h"

#include <windowsx.h>

namespace corvane::win32 {

const MessageEntry<SaverWindow> SaverWindow::messageMap[] = {
    {WM_MOUSEMOVE, &SaverWindow::onMouseMove},    {WM_LBUTTONDOWN, &SaverWindow::onButtonDown},
    {WM_MBUTTONDOWN, &SaverWindow::onButtonDown}, {WM_RBUTTONDOWN, &SaverWindow::onButtonDown},
    {WM_KEYDOWN, &SaverWindow::onKeyOrSystemKey}, {WM_SYSKEYDOWN, &SaverWindow::onKeyOrSystemKey},
    {WM_ACTIVATE, &SaverWindow::onActivate},      {WM_ACTIVATEAPP, &SaverWindow::onActivateApp},
    {WM_NCACTIVATE, &SaverWindow::onNcActivate},  {WM_SYSCOMMAND, &SaverWindow::onSysCommand},
    {WM_SETCURSOR, &SaverWindow::onSetCursor},    {WM_DESTROY, &SaverWindow::onSaverDestroy},
};

bool SaverWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return dispatchMessage<SaverWindow>(*this, messageMap, message, wParam, lParam, result) ||
         FlockView::onMessage(message, wParam, lParam, result);
}

LRESULT SaverWindow::onMouseMove(WPARAM, LPARAM lParam) {
  // The macros keep the sign: a coordinate of -5 stays -5, where LOWORD would give 65535 - 4 =
  // 65531 and look like a huge move.
  if (mouse_.movedTooFar(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) close();
  return defaultProcessing();
}

LRESULT SaverWindow::onButtonDown(WPARAM, LPARAM) {
  close();
  return defaultProcessing();
}

LRESULT SaverWindow::onKeyOrSystemKey(WPARAM, LPARAM) {
  close();
  return defaultProcessing();
}

LRESULT SaverWindow::onActivate(WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) == WA_INACTIVE) close();
  return defaultProcessing();
}

LRESULT SaverWindow::onActivateApp(WPARAM wParam, LPARAM) {
  if (!wParam) close();
  return defaultProcessing();
}

LRESULT SaverWindow::onNcActivate(WPARAM wParam, LPARAM) {
  if (!wParam) return FALSE;  // refuses to look inactive
  return defaultProcessing();
}

LRESULT SaverWindow::onSysCommand(WPARAM wParam, LPARAM) {
  // The low four bits of the command are the system's own.
  const WPARAM command = wParam & 0xFFF0;
  // 0xF142 masks to 0xF140, SC_SCREENSAVE. Swallowing SC_CLOSE does not block close(), which posts
  // WM_CLOSE directly.
  if (command == SC_SCREENSAVE || command == SC_CLOSE) return 0;
  return defaultProcessing();
}

LRESULT SaverWindow::onSetCursor(WPARAM, LPARAM) {
  SetCursor(nullptr);
  return TRUE;
}

LRESULT SaverWindow::onSaverDestroy(WPARAM wParam, LPARAM lParam) {
  otherMonitors_.close();
  PostQuitMessage(0);
  // This table hides the base's WM_DESTROY entry, so without this call the timer and the OpenGL
  // context would not be released.
  return onDestroy(wParam, lParam);
}

}  // namespace corvane::win32
