#pragma once
// The one-minute warning window: the action's name and a seconds count from 60 under a
// blinking red bar. "我知道了" only closes the notice; "推迟" and "取消本次" hand the user's
// choice to the program.
#include <windows.h>

#include <string>

#include "core/run_control.h"
#include "core/warning.h"
#include "form.h"
#include "picture_button.h"

namespace kestrune::win32 {

// What the user's answers to the warning ask of the program: they act on every run the
// warning stands for.
class WarningChoices {
 public:
  virtual ~WarningChoices() = default;
  virtual void PostponeRuns(int minutes) = 0;
  virtual void CancelRuns() = 0;
  // 我知道了: the notice goes; the runs go on.
  virtual void WarningDismissed() = 0;
};

class FrmWaring : public Form, public WarningWindow {
 public:
  static constexpr wchar_t ClassName[] = L"KestruneWarning";
  static constexpr wchar_t Caption[] = L"警告";

  bool Create(HWND owner, const std::wstring& pictureFolder, WarningChoices& choices);

  // ShowWarning of the shared module.
  void ShowWarning(int secondsLeft, std::string_view actionName) { warning_.ShowWarning(secondsLeft, actionName); }
  // No run stands behind the warning any more.
  void Withdraw() { warning_.Dismiss(); }
  const Warning& State() const { return warning_; }

  void SetCountText(std::string_view text) override;
  void SetActionText(std::string_view text) override;
  void SetFrameVisible(bool visible) override;
  void SetTimersRunning(bool running) override;
  void SetVisible(bool visible) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPaint();
  void OnCommand(int id);
  RECT FrameRect() const;
  bool Steady() const;
  int ChosenMinutes() const;
  void ChooseDefaultMinutes();

  void Dismiss();

  Warning warning_{*this};
  WarningChoices* choices_ = nullptr;
  HWND owner_ = nullptr;
  HWND label1_ = nullptr;   // seconds left
  HWND label2_ = nullptr;   // action name
  HWND minutes_ = nullptr;  // how long "推迟" puts the run off
  bool frameVisible_ = true;
  ScaledFont bigFont_;
  ScaledFont noteFont_;
  PictureButton image1_;    // 我知道了
  PictureButton postpone_;  // 推迟
  PictureButton cancel_;    // 取消本次
};

}  // namespace kestrune::win32
