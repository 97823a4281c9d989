#pragma once
// The settings window "设置": windows on top, autostart, close to tray, and the two idle
// rules (start a screen saver, run an action). Loading the settings also applies them.
#include <windows.h>

#include "core/settings.h"
#include "form.h"
#include "picture_button.h"

namespace kestrune::win32 {

class FrmMain;

class Frmset : public Form, public EditHooks {
 public:
  static constexpr wchar_t ClassName[] = L"KestruneSettings";
  static constexpr wchar_t Caption[] = L"设置";

  explicit Frmset(FrmMain& main) : main_(main) {}
  // The load procedure: read the file, apply it, show its values in the window if it is made
  // (the window stays as it is). Made only when needed, the window takes nothing from the start.
  void LoadAndApply();
  // The settings button: load and apply, then show the window.
  void Open();
  // The window, made on first use, owned by the main window.
  HWND Window();

  // Text1 and Text2 take digits and backspace only.
  bool OnEditChar(HWND edit, wchar_t key) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Create(HWND owner);
  void Fill(const SettingsForm& form);
  SettingsForm ReadForm() const;
  void UpdateEnabled();
  void Save();
  void Preview();
  void ResetButtons();
  void OnPaint();
  void OnCommand(int id, int code);

  FrmMain& main_;
  SettingsForm loaded_;  // the lists as the last load filled them
  HWND check1_ = nullptr, check2_ = nullptr, check3_ = nullptr, check4_ = nullptr, check5_ = nullptr;
  HWND combo1_ = nullptr, combo2_ = nullptr;
  HWND text1_ = nullptr, text2_ = nullptr;
  PictureButton image1_;  // 预览
  PictureButton image2_;  // 保存
  PictureButton image3_;  // 取消
  ScaledFont boldFont_;
};

}  // namespace kestrune::win32
