#pragma once
// The one-minute warning window: the action's name and a seconds count from 60 under a
// blinking red bar. Only a notice; dismissing it cancels nothing.
#include <windows.h>

#include <string>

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
  RECT FrameRect() const;
  bool Steady() const;

  void Dismiss();

  Warning warning_{*this};
  WarningChoices* choices_ = nullptr;
  HWND owner_ = nullptr;
  HWND label1_ = nullptr;  // seconds left
  HWND label2_ = nullptr;  // action name
  bool frameVisible_ = true;
  ScaledFont bigFont_;
  ScaledFont noteFont_;
  PictureButton image1_;
};

}  // namespace kestrune::win32
