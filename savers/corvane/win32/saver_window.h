#pragma once
// The full-screen window: a FlockView that closes on the user's input and hides the cursor.
#include "core/mouse_watch.h"
#include "flock_view.h"
#include "win32/monitor_blanking.h"

namespace corvane::win32 {

class SaverWindow : public FlockView {
 public:
  // Covers the monitors beside the primary one in black for the window's lifetime; their
  // input reaches this window's own rules.
  void blankOtherMonitors() { otherMonitors_.open(GetModuleHandleW(nullptr), hwnd_); }

 protected:
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  LRESULT onMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT onButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT onKeyOrSystemKey(WPARAM wParam, LPARAM lParam);
  LRESULT onActivate(WPARAM wParam, LPARAM lParam);
  LRESULT onActivateApp(WPARAM wParam, LPARAM lParam);
  LRESULT onNcActivate(WPARAM wParam, LPARAM lParam);
  LRESULT onSysCommand(WPARAM wParam, LPARAM lParam);
  LRESULT onSetCursor(WPARAM wParam, LPARAM lParam);
  LRESULT onSaverDestroy(WPARAM wParam, LPARAM lParam);

 private:
  void close() { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

  FirstMousePosition mouse_;
  savers::MonitorBlanking otherMonitors_;

  static const MessageEntry<SaverWindow> messageMap[];
};

}  // namespace corvane::win32
