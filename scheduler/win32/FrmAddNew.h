#pragma once
// The add dialog "新增任务": builds one task by weekday range or by date range, checks it,
// appends it to the main window's table and saves the list. Not modal; it stays open after
// each addition until the user closes it.
#include <windows.h>

#include <array>

#include "core/add_task.h"
#include "form.h"
#include "picture_button.h"
#include "time_field_group.h"

namespace kestrune::win32 {

class FrmMain;

class FrmAddNew : public Form, public EditHooks {
 public:
  static constexpr wchar_t ClassName[] = L"KestruneAddTask";
  static constexpr wchar_t Caption[] = L"新增任务";

  explicit FrmAddNew(FrmMain& main) : main_(main) {}
  bool Create(HWND owner);
  void Open();

  // TxtData(0) and TxtData(1)
  bool OnEditChar(HWND edit, wchar_t key) override;
  void OnEditClick(HWND edit) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged() override;

 private:
  void CreateRangeControls(const std::wstring& pictures);
  void CreateTimeAndActionControls(const std::wstring& pictures);
  void CreateCalendar();
  void FitCalendar();
  void OnCommand(int id, int code, HWND control);
  void SetMode(AddMode mode);
  void OnDateChange(HWND edit);
  void ShowCalendar(int field);
  void OnCalendarPick(const SYSTEMTIME& picked);
  void Add();
  void Close();
  void ResetButtons();
  void OnPaint();
  AddTaskForm ReadForm() const;

  FrmMain& main_;
  AddMode mode_ = AddMode::Weekday;
  HWND option0_ = nullptr;          // by date range
  HWND option1_ = nullptr;          // by weekday
  std::array<HWND, 2> weekdays_{};  // Combo2(0), Combo2(1)
  std::array<HWND, 2> dates_{};     // TxtData(0), TxtData(1)
  std::array<HWND, 2> weekdayLabels_{};
  std::array<HWND, 2> dateLabels_{};
  HWND calendar_ = nullptr;  // MV
  int calendarField_ = 0;    // the date field the calendar writes into
  HWND combo1_ = nullptr;
  TimeFieldGroup timeFields_;
  int markerTopTwips_ = 825;  // Shape1
  bool applyingDate_ = false;

  PictureButton image1_;                 // 增加
  PictureButton image2_;                 // 关闭
  std::array<PictureButton, 2> image3_;  // 选择
  ScaledFont boldFont_;
};

}  // namespace kestrune::win32
