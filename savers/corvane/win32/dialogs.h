/*
 * Declares two Dialog subclasses: one overrides the initialisation, OK, command and message hooks
 * and has a message table of its own, the other overrides initialisation alone.
 */
#pragma once
// The configuration dialog (template 2003) with its about box (template 100).
#include "app_layer.h"

namespace corvane::win32 {

class ConfigDialog : public Dialog {
 public:
  explicit ConfigDialog(HWND parent);

 protected:
  bool onInitDialog() override;
  void onOK() override;
  bool onCommand(int id) override;
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool onSysCommand(WPARAM wParam, LPARAM lParam);

 private:
  HICON icon_;
  // The X11 program starts its speed setting at 40 too.
  int speed_ = 40;

  static const DialogMessageEntry<ConfigDialog> messageMap[];
};

class AboutDialog : public Dialog {
 public:
  explicit AboutDialog(HWND parent);

 protected:
  bool onInitDialog() override;
};

}  // namespace corvane::win32
