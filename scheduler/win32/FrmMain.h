#pragma once
// The main window: task table, one-off countdown, execute-now buttons, clock, tray icon.
// It owns the other three windows and implements the effects the core's rules ask for.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "FrmAddNew.h"
#include "FrmCondition.h"
#include "FrmWaring.h"
#include "Frmset.h"
#include "core/countdown.h"
#include "core/power_actions.h"
#include "core/run_control.h"
#include "core/save_failure.h"
#include "core/scheduler_effects.h"
#include "core/settings.h"
#include "core/task_table.h"
#include "form.h"
#include "picture_button.h"
#include "platform_seams.h"
#include "task_list_view.h"
#include "time_field_group.h"
#include "condition_probe.h"
#include "tray_icon.h"
#include "wait_times.h"

namespace kestrune::win32 {

inline constexpr wchar_t MainCaption[] = L"Kestrune—定时关机2.0";

struct PlatformSeams {
  PowerApi& power;
  Registry& registry;
  Shell& shell;
  ProgramLog& log;
};

// The quick mode as the start button and the command line drive it.
struct QuickStart {
  QuickKind kind = QuickKind::AtTime;
  int hours = 0, minutes = 0, seconds = 0;  // the three fields' numbers
  std::string action;                       // an action name
  bool force = false;
};

class FrmMain : public Form, public SchedulerEffects, public WindowOrder, public WarningChoices {
 public:
  static constexpr wchar_t ClassName[] = L"KestruneMain";

  FrmMain(ProgramLocation program, PlatformSeams seams);
  ~FrmMain() override;

  // Creates the window and loads: table, lists, tasks, tray icon, settings. The other three
  // windows are made when first needed. The window is still hidden.
  bool Create(HWND owner, HICON icon);
  // Centred, shown, and the clock timer running.
  void ShowAtStart();

  const ProgramLocation& Program() const { return program_; }
  std::wstring PictureFolder() const;
  TaskTable& Table() { return table_; }
  SettingsSeams Seams() { return SettingsSeams{seams_.registry, *this, HibernationOf(seams_.power)}; }
  // The action list of the quick mode and the add dialog, as this system can carry them out.
  std::vector<std::wstring> ActionList();
  // What the settings' load and save hand to the main window.
  void ApplySettings(const AppliedSettings& applied);

  // Saves the task list. A user's change that cannot be saved is told with a box owned by
  // `owner`; the tick and the power actions only log it and go on.
  void SaveTaskFile(SaveOccasion occasion, HWND owner);
  // Shows or logs a save's failure, as the core decides.
  void ReportSave(SavedFile saved, const std::filesystem::path& file, bool written, SaveOccasion occasion, HWND owner);

  // SchedulerEffects: the tick's saves are unattended.
  void SaveTasks() override;
  void ShowWarning(int secondsLeft, std::string_view actionName) override;
  void HideWarning() override;
  ActionEnd RunAction(std::string_view actionName, bool force) override;
  void StartSaver(const std::filesystem::path& saverFile) override;
  // WindowOrder
  void SetTopMost(SchedulerWindow window, bool topMost) override;

  void ResetButtons();

  // WarningChoices
  void PostponeRuns(int minutes) override;
  void CancelRuns() override;
  void WarningDismissed() override;

  // Fills the quick mode's fields, option buttons, action and force box as given and starts it
  // (a running quick mode is stopped first). False when it could not start.
  bool StartQuick(const QuickStart& start);
  // Stops the quick mode if it runs.
  void StopQuick();
  // Arms a conditional run with what the system shows now as its first sample; what stands in
  // its way, empty once armed.
  std::string ArmCondition(ConditionPlan plan);
  // Disarms it if it is armed.
  void DisarmCondition();
  const ConditionRun& Condition() { return runs_.Condition(); }
  // The power calls only go to the dry-run log.
  bool IsDryRun() const { return dynamic_cast<const DryRunPowerApi*>(&seams_.power) != nullptr; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged() override;

 private:
  void CreateControls();
  void OnCommand(int id, int code);
  void OnTrayCallback(const TrayEvent& tray);
  void OnMouseMove();
  void OnSize(WPARAM kind);
  void OnClose();
  void OnPaint();
  // White on black for the countdown's time fields; null for any other control.
  HBRUSH CountdownFieldColours(HDC dc, HWND control) const;
  void OnTimer(UINT_PTR timer);

  void WindowStyle();
  void Restore();
  void HideToTray();
  void ExitQuestion();
  void ToggleCountdown();
  void SetCountdownRunning(bool running);
  QuickKind SelectedQuickKind() const;
  void ExecuteNow(std::string_view actionName);
  void DeleteSelected();
  void DeleteAll();
  void UpdateClock();
  // Samples and ticks the conditional run; its line beside the clock.
  void TickCondition();
  void ShowConditionState();
  void ShowTimeFieldFrame(HWND field);
  void HideTimeFieldFrame();
  // An action that ends the program ends it here, at once and without saving again.
  void EndIf(ActionEnd end);
  std::int16_t ForceFlag() const;

  ProgramLocation program_;
  PlatformSeams seams_;
  HICON icon_ = nullptr;
  TaskTable table_;
  SaveFailureNotice saveNotice_;
  TaskListView list_;
  std::unique_ptr<TrayIcon> tray_;
  UINT taskbarCreated_ = 0;   // the shell's "TaskbarCreated", sent when it starts again
  HMENU trayMenu_ = nullptr;  // M0
  RunControl runs_{*this};
  std::int16_t closeToTray_ = 0;
  int restoreTop_ = 0;
  int restoreLeft_ = 0;

  // The countdown ("普通模式")
  TimeFieldGroup countdownFields_;
  bool countdownRunning_ = false;
  HWND optionAtTime_ = nullptr;     // "到点执行"
  HWND optionCountdown_ = nullptr;  // "倒计时"
  RECT shape1_{};                   // the green frame around the time field under the mouse
  bool shape1Visible_ = false;

  HWND check1_ = nullptr;   // "强制执行" of the tasks
  HWND check2_ = nullptr;   // "强制执行" of the countdown
  HWND option1_ = nullptr;  // "强制"
  HWND option2_ = nullptr;  // "正常"
  HWND combo1_ = nullptr;
  HWND label2_ = nullptr;  // remaining time of the countdown
  HWND label3_ = nullptr;  // clock
  HWND conditionState_ = nullptr;  // the armed conditional run, beside the clock
  ConditionProbe probe_;
  bool tickRunning_ = false;
  WaitTimes waitTimes_;

  // Image1 .. Image11, then "条件执行"
  std::array<PictureButton, 12> buttons_;
  ScaledFont boldFont_;
  ScaledFont fieldFont_;
  ScaledFont titleFont_;
  Brush fieldBrush_;

  // The add dialog and the warning window, each made when it is first needed (as the settings
  // window makes itself): building them is a good part of the start-up otherwise, and most
  // starts never show them.
  FrmAddNew& AddDialog();
  FrmWaring& WarningForm();

  FrmWaring frmWaring_;
  FrmAddNew frmAddNew_{*this};
  Frmset frmset_{*this};
  FrmCondition frmCondition_{*this};
};

}  // namespace kestrune::win32
