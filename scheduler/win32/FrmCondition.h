#pragma once
// The window "条件执行": run an action once a program has ended, or the processor or the
// network has stayed quiet for some minutes, alone or together; and, while such a run is
// armed, what it waits for and how far along it is.
#include <windows.h>

#include <vector>

#include "condition_probe.h"
#include "core/condition_plan.h"
#include "form.h"
#include "picture_button.h"

namespace kestrune::win32 {

class FrmMain;

class FrmCondition : public Form, public EditHooks {
 public:
  static constexpr wchar_t ClassName[] = L"KestruneCondition";
  static constexpr wchar_t Caption[] = L"条件执行";

  explicit FrmCondition(FrmMain& main) : main_(main) {}
  // Shows the window (made on first use), with the armed run's plan when one is armed and the
  // running programs listed afresh.
  void Open();
  // The run was armed or disarmed elsewhere (the command line, the warning's 取消本次, the
  // action ran): the window follows, if it is made.
  void RunChanged();

  // The number fields take digits and backspace only.
  bool OnEditChar(HWND edit, wchar_t key) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged() override;

 private:
  bool Create(HWND owner);
  void CreateProgramControls(const std::wstring& pictures);
  void CreateQuietControls();
  void RefreshPrograms();
  // The plan as the window's fields say.
  ConditionPlan ReadPlan() const;
  void Fill(const ConditionPlan& plan);
  void Start();
  void Stop();
  void Close();
  // Locks the fields while a run is armed and shows what it waits for.
  void ShowState();
  void ShowStatus();
  void ProgramChosen();
  void ResetButtons();
  void OnPaint();
  void OnCommand(int id, int code);
  bool OnNotify(const NMHDR& header);

  FrmMain& main_;
  std::vector<RunningProgram> programs_;  // the list's rows
  bool shownArmed_ = false;
  HWND programOn_ = nullptr, programs_list_ = nullptr, programName_ = nullptr;
  HWND cpuOn_ = nullptr, cpuPercent_ = nullptr, cpuMinutes_ = nullptr;
  HWND netOn_ = nullptr, netKilobytes_ = nullptr, netMinutes_ = nullptr;
  HWND all_ = nullptr, any_ = nullptr;
  HWND action_ = nullptr, force_ = nullptr;
  HWND status_ = nullptr;
  PictureButton refresh_;
  PictureButton start_;
  PictureButton stop_;
  PictureButton close_;
  ScaledFont boldFont_;
};

}  // namespace kestrune::win32
