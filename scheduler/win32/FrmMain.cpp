/*
 * Owns the task list and the main window, and connects user input, timers and saved state to the
 * run control in runs_. Create builds the controls and then loads the saved tasks and settings;
 * ShowAtStart begins the clock timer, which in turn starts the task tick and drives the
 * conditional run. Timer handlers read the current time, pass it to runs_ and show what comes
 * back. A result that ends the program goes through EndIf, which does not return, so display and
 * cleanup come before it. The other windows are made on first use and reach shared state through
 * this one.
 */
#include "FrmMain.h"

#include <commctrl.h>

#include "accessible_name.h"
#include "command_handoff.h"
#include "control_ids.h"
#include "core/countdown.h"
#include "core/run_state_file.h"
#include "core/task_file.h"
#include "core/tick.h"
#include "local_clock.h"

namespace kestrune::win32 {
namespace {

constexpr UINT_PTR kTickTimer = 1;       // Timer1: the scheduler tick
constexpr UINT_PTR kClockTimer = 2;      // Timer2: switches the tick on, shows the clock
constexpr UINT_PTR kCountdownTimer = 3;  // Timer3: the one-off countdown
constexpr UINT_PTR kIdleTimer = 4;       // Timer4: the idle watch

constexpr COLORREF kBackground = RGB(232, 238, 247);
constexpr COLORREF kGreen = RGB(0, 170, 60);

struct ButtonPlace {
  int id;
  const wchar_t* stem;
  RECT twips;
};

// Image1 .. Image11 in order, then 条件执行, each the size of its pictures.
const std::array<ButtonPlace, 12> kButtons = {{
    {IdMainCountdownButton, L"1", TwipsRect(9855, 3990, 1440, 540)},
    {IdMainTray, L"托盘", TwipsRect(9780, 75, 960, 390)},
    {IdMainSettings, L"设置", TwipsRect(8760, 75, 960, 390)},
    {IdMainExit, L"退出", TwipsRect(10800, 75, 960, 390)},
    {IdMainLogOff, L"注销", TwipsRect(9390, 960, 1200, 480)},
    {IdMainStandby, L"待机", TwipsRect(10620, 960, 1200, 480)},
    {IdMainRestart, L"重启", TwipsRect(9390, 1470, 1200, 480)},
    {IdMainShutDown, L"关机", TwipsRect(10620, 1470, 1200, 480)},
    {IdMainAdd, L"新增", TwipsRect(120, 4620, 1080, 420)},
    {IdMainDelete, L"删除", TwipsRect(1260, 4620, 1080, 420)},
    {IdMainDeleteAll, L"全删", TwipsRect(2400, 4620, 1080, 420)},
    {IdMainCondition, L"条件执行", TwipsRect(7740, 75, 960, 390)},
}};

// The system's general date and time ("2026/12/16 22:30:00" on a Chinese system).
std::wstring GeneralDateTime() {
  wchar_t date[80] = {};
  wchar_t time[80] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 80);
  return std::wstring(date) + L" " + time;
}

// The list takes mouse moves over itself, so the form's own OnMouseMove does not see them; this
// passes them on. The cast is valid because CreateControls registers the hook with a FrmMain
// pointer.
void ResetTableButtons(void* form) { static_cast<FrmMain*>(form)->ResetButtons(); }

}  // namespace

FrmMain::FrmMain(ProgramLocation program, PlatformSeams seams) : program_(std::move(program)), seams_(seams) {}

// The table is cut off from its view first, so it cannot report a change to a list that is being
// destroyed. The popup menu belongs to no window, so Windows does not free it along with the form.
FrmMain::~FrmMain() {
  table_.SetView(nullptr);
  if (trayMenu_) DestroyMenu(trayMenu_);
}

std::wstring FrmMain::PictureFolder() const { return (program_.folder / L"res" / L"button").wstring(); }

bool FrmMain::Create(HWND owner, HICON icon) {
  icon_ = icon;
  SetBackground(kBackground);
  if (!CreateForm(ClassName, MainCaption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0,
                  owner, 12000, 6000)) {
    return false;
  }
  // The window's icon is also the tray icon's id, and others ask the window for it.
  SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  CreateControls();

  // Loading, in the order the program has always done it.
  std::int16_t flag = 0;
  // The flag read from the file ticks the box only when it is exactly 1; ForceFlag writes it back
  // as 1 or 0.
  GetTasks(TaskFilePath(program_.folder), table_, flag);
  SetChecked(check1_, flag == 1);
  list_.Show(table_);
  runs_.KeepIn(RunStatePath(program_.folder), LocalNow());
  tray_ = std::make_unique<TrayIcon>(hwnd(), icon_);
  // Adds the tray icon, so it must follow the creation of tray_; before that WindowStyle does
  // nothing.
  WindowStyle();
  taskbarCreated_ = ListenForTaskbarCreated(hwnd());

  // Left until the window, the list and the tray icon exist, because applied settings can start a
  // timer on the window or change its place on the screen.
  frmset_.LoadAndApply();
  return true;
}

void FrmMain::CreateControls() {
  boldFont_ = AddFont(SongTi, 9, FontWeight::Bold);
  fieldFont_ = AddFont(SongTi, 12, FontWeight::Bold);
  titleFont_ = AddFont(SongTi, 14, FontWeight::Bold);
  // Kept as a member because the time fields paint with it after CountdownFieldColours has
  // returned.
  fieldBrush_ = Brush(CreateSolidBrush(RGB(0, 0, 0)));

  // The task list
  HWND tableLabel = AddLabel(L"计划任务：按日期范围（每天）或按星期范围（每周），到执行时间自动执行命令",
                             TwipsRect(120, 630, 9060, 240));
  // Wide enough for the six columns and a vertical scroll bar, so a long list needs no
  // horizontal one.
  const RECT listTwips = TwipsRect(120, 900, 9120, 3600);
  list_.Create(hwnd(), IdMainTable, PixelRect(listTwips), FormFont(), Dpi());
  Track(list_.hwnd(), listTwips, FormFont());
  // Lets a picture button drop its highlight when the pointer goes straight from it onto the list.
  HookMouseMove(list_.hwnd(), ResetTableButtons, this);
  check1_ = AddCheckBox(L"强制执行", TwipsRect(3720, 4680, 1140, 300), IdMainForceTasks);
  AddLabel(L"（强制：不等其他程序响应，直接执行计划任务）", TwipsRect(4860, 4710, 4320, 240));

  // Execute now
  HWND nowLabel = AddLabel(L"立即执行", TwipsRect(9360, 660, 2400, 270), SS_LEFT, boldFont_.get());
  option1_ = AddOptionButton(L"强制", TwipsRect(9420, 1980, 1100, 270), IdMainOptionForce, GroupStart::Yes);
  option2_ = AddOptionButton(L"正常", TwipsRect(10650, 1980, 1100, 270), IdMainOptionNormal);
  SetChecked(option1_, false);
  SetChecked(option2_, true);

  // The one-off countdown
  EndGroup(AddLabel(L"普通模式", TwipsRect(9360, 2310, 2400, 270), SS_LEFT, boldFont_.get()));
  // At a time of day, or in so many hours, minutes and seconds from the start.
  optionAtTime_ =
      AddOptionButton(Wide(AtTimeOptionText), TwipsRect(9420, 2580, 1200, 270), IdMainQuickAtTime, GroupStart::Yes);
  optionCountdown_ =
      AddOptionButton(Wide(CountdownOptionText), TwipsRect(10650, 2580, 1100, 270), IdMainQuickCountdown);
  SetChecked(optionAtTime_, true);
  SetChecked(optionCountdown_, false);
  std::array<HWND, 3> fields{};
  const std::array<int, 3> fieldIds = {IdMainHours, IdMainMinutes, IdMainSeconds};
  for (int i = 0; i < 3; ++i) {
    // Each field is 540 twips wide and the colon after it 240, which makes the step of 780: the
    // fields start at 9450, 10230 and 11010. The third has no colon.
    const int left = 9450 + i * 780;
    fields[static_cast<std::size_t>(i)] =
        AddEdit(TwipsRect(left, 2850, 540, 360), fieldIds[static_cast<std::size_t>(i)], 2, ES_CENTER, fieldFont_.get());
    if (i < 2) AddLabel(L"：", TwipsRect(left + 540, 2880, 240, 300), SS_CENTER, fieldFont_.get());
  }
  EndGroup(fields[0]);
  // The order hours, minutes, seconds matters, as the group is later addressed by position. The
  // callback draws the frame around the field that the group reports.
  countdownFields_.Attach(fields, [this](HWND field) { ShowTimeFieldFrame(field); });
  AddLabel(L"时　　　分　　　秒", TwipsRect(9450, 3240, 2300, 240), SS_CENTER);
  combo1_ = AddDropDownList(TwipsRect(9390, 3540, 1140, 300), IdMainAction);
  FillComboBox(combo1_, ActionList(), 3);  // "关机"
  check2_ = AddCheckBox(L"强制执行", TwipsRect(10620, 3570, 1170, 270), IdMainForceCountdown);
  label2_ = AddLabel(Wide(RemainingLabelPrefix), TwipsRect(9360, 4590, 2460, 270), SS_CENTER, nullptr, IdMainRemaining);
  ShowWindow(label2_, SW_HIDE);

  label3_ = AddLabel(L"", TwipsRect(120, 5160, 3360, 270), SS_LEFT, nullptr, IdMainClock);
  conditionState_ = AddLabel(L"", TwipsRect(3540, 5160, 5640, 270), SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, nullptr,
                             IdMainConditionState);

  // buttons_ and kButtons share their index, and the numbers below rely on it: 0 is the countdown
  // button, 8 to 10 are add, delete and delete all, 11 is 条件执行. A row put in the middle of the
  // table would shift them all.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const ButtonPlace& place = kButtons[i];
    AddPictureButton(buttons_[i], place.id, place.twips, PictureFolder(), place.stem, place.stem);
  }
  buttons_[0].SetOverlayText(Wide(CountdownStartText));  // Label5

  // Names a screen reader could not tell from the labels: the fields sit between colons,
  // and the two boxes read "强制执行" alike.
  const std::array<const wchar_t*, 3> fieldNames = {L"时", L"分", L"秒"};
  for (std::size_t i = 0; i < fields.size(); ++i) NameControl(fields[i], fieldNames[i]);
  NameControl(combo1_, L"普通模式执行命令");
  SetAccessibleName(check1_, L"强制执行计划任务");
  SetAccessibleName(check2_, L"普通模式强制执行");

  // Tab order in reading order: the title band's commands, the task list and its commands,
  // then the right-hand column from the top.
  SetWindowPos(buttons_[11].hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Indexes 11, 2, 1, 3 are the title band from left to right, at 7740, 8760, 9780 and 10800
  // twips.
  OrderControls({buttons_[11].hwnd(), buttons_[2].hwnd(), buttons_[1].hwnd(), buttons_[3].hwnd(), tableLabel, list_.hwnd(),
                 buttons_[8].hwnd(), buttons_[9].hwnd(), buttons_[10].hwnd(), check1_});
  OrderControls({nowLabel, buttons_[4].hwnd(), buttons_[5].hwnd(), buttons_[6].hwnd(), buttons_[7].hwnd()});
  // The picture buttons were made after all the fields, so the countdown button has to be placed
  // behind its force box by hand.
  OrderControls({check2_, buttons_[0].hwnd()});

  trayMenu_ = CreatePopupMenu();
  AppendMenuW(trayMenu_, MF_STRING, IdMenuShow, L"显示");
  AppendMenuW(trayMenu_, MF_STRING, IdMenuCondition, L"条件执行");
  AppendMenuW(trayMenu_, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(trayMenu_, MF_STRING, IdMenuExit, L"退出");
}

// Separate from Create, so the window can be fully loaded before it appears.
void FrmMain::ShowAtStart() {
  CenterOn(nullptr);
  ShareCueState();
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
  // UpdateWindow has painted by now, so the time taken includes the first drawing.
  waitTimes_.WindowShown(table_.TaskCount());
  // Records the starting position, which Restore needs even if the window is not resized before it
  // is hidden.
  OnSize(SIZE_RESTORED);
  UpdateClock();
  // The one timer that has to run from the start: it starts the task tick when there are tasks and
  // carries the conditional run.
  SetTimer(hwnd(), kClockTimer, 500, nullptr);
}

// The idle rules are set before the timer that tests them. When startIdleWatch is false the timer
// is left as it is.
void FrmMain::ApplySettings(const AppliedSettings& applied) {
  closeToTray_ = applied.closeToTray;
  runs_.Idle().Configure(applied.idle);
  if (applied.startIdleWatch) SetTimer(hwnd(), kIdleTimer, 1000, nullptr);
}

std::int16_t FrmMain::ForceFlag() const { return IsChecked(check1_) ? 1 : 0; }

// Writes the whole table and the force flag each time. The occasion decides how a failure is
// reported, and the owner is the window a message would belong to.
void FrmMain::SaveTaskFile(SaveOccasion occasion, HWND owner) {
  const std::filesystem::path file = TaskFilePath(program_.folder);
  ReportSave(SavedFile::Tasks, file, kestrune::SaveTasks(file, table_, ForceFlag()), occasion, owner);
}

void FrmMain::ReportSave(SavedFile saved, const std::filesystem::path& file, bool written, SaveOccasion occasion,
                         HWND owner) {
  // Successes are passed on as well as failures. The report may hold a log line, a message, both
  // or neither.
  const SaveFailureReport report = saveNotice_.Saved(saved, file, written, occasion);
  if (report.logLine) seams_.log.Write(*report.logLine);
  if (report.message) ShowMessage(owner, *report.message);
}

// Used when no user action asked for the save, so there is no owner window for a message.
void FrmMain::SaveTasks() { SaveTaskFile(SaveOccasion::Unattended, nullptr); }

void FrmMain::ShowWarning(int secondsLeft, std::string_view actionName) {
  WarningForm().ShowWarning(secondsLeft, actionName);
}

void FrmMain::HideWarning() {
  // Tests the handle directly, because WarningForm() would create the window just to withdraw it.
  if (frmWaring_.hwnd()) frmWaring_.Withdraw();
}

void FrmMain::PostponeRuns(int minutes) { runs_.Postpone(minutes, LocalNow()); }

// runs_ has already stopped what it names in the result; the rest brings the window in line.
// SetCountdownRunning(false) calls StopQuick again, so stopping a stopped countdown has to stay
// harmless.
void FrmMain::CancelRuns() {
  const RunControl::CancelResult cancelled = runs_.Cancel();
  if (cancelled.quickStopped) SetCountdownRunning(false);
  if (cancelled.conditionDisarmed) {
    probe_.Stop();
    ShowConditionState();
    frmCondition_.RunChanged();
  }
}

void FrmMain::WarningDismissed() { runs_.Dismissed(); }

// Hands over a way to save the task list along with the action. The result has to reach EndIf, as
// ExecuteNow does, or the program would go on after an action that ends it.
ActionEnd FrmMain::RunAction(std::string_view actionName, bool force) {
  return kestrune::RunAction(actionName, force, seams_.power, [this] { SaveTasks(); });
}

void FrmMain::StartSaver(const std::filesystem::path& saverFile) {
  // Started at idle time by a program in the background, the saver would otherwise be
  // kept from the foreground, and the keys meant to close it would go to another window.
  AllowSetForegroundWindow(ASFW_ANY);
  seams_.shell.Open(SaverOpenRequest(saverFile));
}

// The condition window has no entry here: it copies the main window's topmost style each time it
// opens.
void FrmMain::SetTopMost(SchedulerWindow window, bool topMost) {
  HWND target = nullptr;
  switch (window) {
    case SchedulerWindow::Main:
      target = hwnd();
      break;
    // A window is made not on top, so only putting it on top needs it made now.
    case SchedulerWindow::Settings:
      if (topMost || frmset_.hwnd()) target = frmset_.Window();
      break;
    case SchedulerWindow::AddTask:
      if (topMost || frmAddNew_.hwnd()) target = AddDialog().hwnd();
      break;
    case SchedulerWindow::Warning:
      if (topMost || frmWaring_.hwnd()) target = WarningForm().hwnd();
      break;
  }
  // Null when a window that is not yet made was asked to leave the top, or when making it failed.
  if (target) {
    SetWindowPos(target, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

std::vector<std::wstring> FrmMain::ActionList() {
  std::vector<std::wstring> actions;
  // Both action boxes preselect index 3 as "关机", so a change in which names are offered before
  // that position changes their default.
  for (std::string_view name : OfferedActions(ActionNames, HibernationOf(seams_.power))) actions.push_back(Wide(name));
  return actions;
}

// Made on first use and then kept, so later calls return the same window.
FrmAddNew& FrmMain::AddDialog() {
  if (!frmAddNew_.hwnd()) frmAddNew_.Create(hwnd());
  return frmAddNew_;
}

FrmWaring& FrmMain::WarningForm() {
  if (!frmWaring_.hwnd()) frmWaring_.Create(hwnd(), PictureFolder(), *this);
  return frmWaring_;
}

void FrmMain::ResetButtons() {
  for (PictureButton& button : buttons_) button.SetState(PictureState::Normal);
}

void FrmMain::EndIf(ActionEnd end) {
  // ExitProcess ends the program on the spot: the message loop is not left and no local object is
  // destroyed. Whatever must be saved, shown or released has to be done before the call.
  if (end == ActionEnd::EndProgram) ExitProcess(0);
}

// --- shell -----------------------------------------------------------------------------

void FrmMain::WindowStyle() {
  // Called at start, on minimising, on hiding and after a shell restart, so adding an icon that is
  // already there has to be harmless. The test covers messages that arrive while the window is
  // still being created.
  if (tray_) tray_->Add();
}

void FrmMain::Restore() {
  ShowWindow(hwnd(), SW_RESTORE);
  // The size arguments are ignored because of SWP_NOSIZE; only the position recorded by OnSize is
  // put back.
  SetWindowPos(hwnd(), nullptr, restoreLeft_, restoreTop_, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(hwnd());
  SetFocus(hwnd());
}

void FrmMain::HideToTray() {
  // The icon is made sure of first, since it is the user's way back to a hidden window.
  WindowStyle();
  ShowWindow(hwnd(), SW_HIDE);
}

void FrmMain::ExitQuestion() {
  const int answer = MessageBoxW(hwnd(), L"退出后将不再自动关机！\r\n确定退出？", L"警告", MB_YESNO | MB_ICONWARNING);
  if (answer != IDYES) return;
  // Removed while the window still exists. Otherwise the shell would keep a dead icon until the
  // pointer passes over it.
  tray_->Remove();
  PostQuitMessage(0);
}

void FrmMain::OnTrayCallback(const TrayEvent& tray) {
  switch (tray.event) {
    // A click, or the icon chosen with the keyboard (Enter, Space); the click's own release
    // comes too where the shell sends it, and restoring twice changes nothing.
    case WM_LBUTTONUP:
    case NIN_SELECT:
    case NIN_KEYSELECT:
      Restore();
      break;
    // A right click, the menu key or Shift+F10 on the icon: the menu opens at the icon's
    // anchor. It closes when the user clicks elsewhere only if the window is in front, and
    // the posted message lets the menu go at once after a choice.
    case WM_CONTEXTMENU:
      SetForegroundWindow(hwnd());
      TrackPopupMenu(trayMenu_, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, tray.anchor.x, tray.anchor.y, 0,
                     hwnd(), nullptr);
      PostMessageW(hwnd(), WM_NULL, 0, 0);
      break;
    default:
      break;
  }
}

void FrmMain::OnSize(WPARAM kind) {
  // Screen coordinates, which Restore moves to. The placement's normal position is in
  // work-area coordinates and would shift the window by a taskbar at the top or left.
  // While minimised the position is kept: restoring resizes first and records the normal one.
  if (kind == SIZE_MINIMIZED) {
    WindowStyle();
    return;
  }
  RECT bounds;
  if (GetWindowRect(hwnd(), &bounds)) {
    restoreTop_ = bounds.top;
    restoreLeft_ = bounds.left;
  }
}

void FrmMain::OnClose() {
  // Only the value 1 hides the window; any other setting asks before leaving.
  if (closeToTray_ == 1) {
    HideToTray();
  } else {
    ExitQuestion();
  }
}

// Arrives when the pointer is over the bare form, so it is neither on a button nor in a time
// field.
void FrmMain::OnMouseMove() {
  ResetButtons();
  HideTimeFieldFrame();
}

void FrmMain::ShowTimeFieldFrame(HWND field) {
  RECT bounds;
  GetWindowRect(field, &bounds);
  // Turns screen coordinates into the form's own; the rectangle is passed as its two corner
  // points.
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&bounds), 2);
  RECT frame{bounds.left - Pixels(35), bounds.top - Pixels(35), bounds.right + Pixels(35), bounds.bottom + Pixels(35)};
  // The same field can report many mouse moves. Nothing is redrawn while the frame is already in
  // place, which avoids flicker.
  if (!shape1Visible_ || !EqualRect(&frame, &shape1_)) {
    // The old frame is invalidated before shape1_ is overwritten. In the other order its outline
    // would stay on the form, as its place would be forgotten.
    HideTimeFieldFrame();
    shape1_ = frame;
    shape1Visible_ = true;
    InvalidateRect(hwnd(), &shape1_, TRUE);
  }
  const auto length = GetWindowTextLengthW(field);
  // Start and end are equal, so nothing is selected and the caret goes behind the last digit.
  SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(length), length);
}

void FrmMain::HideTimeFieldFrame() {
  if (!shape1Visible_) return;
  shape1Visible_ = false;
  InvalidateRect(hwnd(), &shape1_, TRUE);
}

void FrmMain::OnDpiChanged() {
  list_.SetColumnWidths(Dpi());
  HideTimeFieldFrame();  // in the old DPI's pixels; the next mouse move shows it again
}

void FrmMain::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  RECT client;
  GetClientRect(hwnd(), &client);
  PaintTitleBand(dc, client.right, titleFont_.get(), L"Kestrune 定时关机 2.0", Pixels(180), Pixels(8700),
                 TitleOverflow::Clip);
  // The right-hand column is set apart from the task list by a line.
  Pen line(CreatePen(PS_SOLID, 1, Themed(RGB(160, 176, 200), COLOR_BTNTEXT)));
  {
    Selection pen(dc, line.get());
    // The upright line lies between the list, which ends at 9240 twips, and the right-hand column,
    // which begins at 9360. The second line separates execute-now from the countdown.
    MoveToEx(dc, Pixels(9270), Pixels(660), nullptr);
    LineTo(dc, Pixels(9270), Pixels(5040));
    MoveToEx(dc, Pixels(9360), Pixels(2250), nullptr);
    LineTo(dc, Pixels(11790), Pixels(2250));
  }
  if (shape1Visible_) {
    Pen green(CreatePen(PS_SOLID, 2, Themed(kGreen, COLOR_HIGHLIGHT)));
    Selection pen(dc, green.get());
    Selection brush(dc, GetStockObject(NULL_BRUSH));
    // The pen is two pixels wide, so the outline is drawn slightly inside shape1_. It then stays
    // within the area HideTimeFieldFrame invalidates and leaves no trace. The null brush keeps the
    // form's background visible inside it.
    RoundRect(dc, shape1_.left + 1, shape1_.top + 1, shape1_.right, shape1_.bottom, Pixels(120), Pixels(120));
  }
  EndPaint(hwnd(), &paint);
}

// --- the countdown, execute-now and list buttons ----------------------------------------------

QuickKind FrmMain::SelectedQuickKind() const {
  // With neither option checked this reads as a time of day.
  return IsChecked(optionCountdown_) ? QuickKind::Countdown : QuickKind::AtTime;
}

void FrmMain::ToggleCountdown() {
  // The core function decides from the current state and the three texts. Either it gives a
  // message, and nothing changes, or it gives the new state.
  const CountdownToggle toggle = kestrune::ToggleCountdown(countdownRunning_, countdownFields_.Texts());
  if (toggle.message) {
    ShowMessage(hwnd(), *toggle.message);
    return;
  }
  if (toggle.running) {
    const QuickKind kind = SelectedQuickKind();
    const TimeFieldTexts fields = countdownFields_.Texts();
    // The number is a point in the day for AtTime and a length for Countdown, so it is passed on
    // together with its kind. A text that gives no value falls back to zero.
    const int value = kind == QuickKind::AtTime ? CountdownTarget(fields).value_or(TimeOfDay{}).seconds
                                                : CountdownDuration(fields).value_or(0);
    // Must come before SetCountdownRunning, which asks runs_ for a first step at once.
    runs_.StartQuick(kind, value, Utf8(ComboText(combo1_)), LocalNow());
  } else {
    runs_.StopQuick();
  }
  SetCountdownRunning(toggle.running);
}

// Switches everything that depends on the countdown together: locked fields, button text, timer
// and label. It does not start the run itself; ToggleCountdown has done that before.
void FrmMain::SetCountdownRunning(bool running) {
  countdownRunning_ = running;
  countdownFields_.SetReadOnly(countdownRunning_);
  EnableWindow(combo1_, countdownRunning_ ? FALSE : TRUE);
  EnableWindow(optionAtTime_, countdownRunning_ ? FALSE : TRUE);
  EnableWindow(optionCountdown_, countdownRunning_ ? FALSE : TRUE);
  if (countdownRunning_) {
    buttons_[0].SetOverlayText(Wide(CountdownStopText));
    SetTimer(hwnd(), kCountdownTimer, 500, nullptr);
    // The label shows at once, not half a second later.
    const QuickRun::Step step = runs_.TickQuick(LocalNow(), IsChecked(check2_));
    SetWindowTextIfChanged(label2_, Wide(step.label));
    ShowWindow(label2_, SW_SHOW);
    EndIf(step.end);
    // The first step can already finish the run. The nested call takes the other branch, so it
    // goes no deeper than one level.
    if (step.stopped) SetCountdownRunning(false);
  } else {
    // Repeated here because CancelRuns and a finished step come straight to this method and not
    // through ToggleCountdown.
    runs_.StopQuick();
    buttons_[0].SetOverlayText(Wide(CountdownStartText));
    KillTimer(hwnd(), kCountdownTimer);
    ShowWindow(label2_, SW_HIDE);
  }
}

// Starts a countdown from outside the window by filling in the same controls a user would and then
// pressing the same switch. The result says whether it is running.
bool FrmMain::StartQuick(const QuickStart& start) {
  // Ends a current run first. It also matters for the last step: ToggleCountdown would otherwise
  // stop the old run instead of starting the new one.
  if (countdownRunning_) ToggleCountdown();
  const std::array<int, 3> numbers = {start.hours, start.minutes, start.seconds};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Numbers go in without leading zeros: 1, 30 and 0 become "1", "30" and "0".
    SetWindowTextW(countdownFields_.Field(static_cast<TimeField>(i)), std::to_wstring(numbers[i]).c_str());
  }
  SetChecked(optionAtTime_, start.kind == QuickKind::AtTime);
  SetChecked(optionCountdown_, start.kind == QuickKind::Countdown);
  // Starting at -1 searches the whole list, and the match must be the full name. An action that is
  // not offered, such as one this computer lacks, returns false without starting anything.
  const LRESULT item = SendMessageW(combo1_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(Wide(start.action).c_str()));
  if (item == CB_ERR) return false;
  SendMessageW(combo1_, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  SetChecked(check2_, start.force);
  ToggleCountdown();
  // False when the core refused the times and showed its message, or when the first step already
  // ended the run.
  return countdownRunning_;
}

void FrmMain::StopQuick() {
  if (countdownRunning_) ToggleCountdown();
}

// The plan is taken by value because a missing process name is filled in before it is passed on.
// An empty result means armed.
std::string FrmMain::ArmCondition(ConditionPlan plan) {
  // A process given by its id alone (the command line) is shown by its name too.
  if (plan.program && plan.program->pid != 0 && plan.program->name.empty())
    plan.program->name = Utf8(ProcessName(plan.program->pid));
  // The probe has to follow the plan's targets before it is read, as arming needs a first reading
  // to begin from.
  probe_.Watch(plan);
  const std::string problem = runs_.ArmCondition(plan, probe_.Read(SteadyMs()));
  if (!problem.empty()) probe_.Stop();
  ShowConditionState();
  // Told after a refusal too, so the window shows the state that really holds.
  frmCondition_.RunChanged();
  return problem;
}

void FrmMain::DisarmCondition() {
  // The run is ended first; the label and the condition window read its state afterwards.
  runs_.DisarmCondition();
  probe_.Stop();
  ShowConditionState();
  frmCondition_.RunChanged();
}

// Called on each clock tick, twice a second. The probe is read only when the run asks for a
// sample, and the same moment serves for the sample and the step that judges it.
void FrmMain::TickCondition() {
  const bool wasArmed = runs_.Condition().Armed();
  const std::int64_t ms = SteadyMs();
  if (runs_.Condition().WantsSample(ms)) runs_.Condition().Sample(probe_.Read(ms));
  const ActionEnd end = runs_.TickCondition(ms);
  // Comparing with the state before the step catches the one tick on which the run ends, so the
  // window is told once and not on every later tick.
  if (wasArmed && !runs_.Condition().Armed()) {
    // The action ran (or is on its way out of the program): nothing is followed any more.
    probe_.Stop();
    frmCondition_.RunChanged();
  }
  ShowConditionState();
  // Last, because it may end the program.
  EndIf(end);
}

void FrmMain::ShowConditionState() {
  SetWindowTextIfChanged(conditionState_, Wide(runs_.Condition().Summary()));
}

void FrmMain::ExecuteNow(std::string_view actionName) {
  const ExecuteNowOption selected = IsChecked(option1_)   ? ExecuteNowOption::Force
                                    : IsChecked(option2_) ? ExecuteNowOption::Normal
                                                          : ExecuteNowOption::None;
  // No force value comes back for a choice that permits nothing, and then the action is not run.
  if (const auto force = ExecuteNowForce(selected)) EndIf(RunAction(actionName, *force));
}

void FrmMain::DeleteSelected() {
  const int row = list_.SelectedRow();
  // Rows count from 1, so a lower number means there is no task to remove. The file is saved in
  // either case.
  if (row >= 1) table_.RemoveRow(row);
  // Follows the removal, since the run control is given the table as it now stands.
  runs_.TasksDeleted(table_);
  SaveTaskFile(SaveOccasion::UserChange, hwnd());
}

// An empty list is saved by removing the file, which can fail as a write can.
void FrmMain::DeleteAll() {
  table_.RemoveAllTasks();
  runs_.TasksDeleted(table_);
  SaveTaskFile(SaveOccasion::UserChange, hwnd());
}

void FrmMain::UpdateClock() {
  const LocalMoment now = LocalNow();
  // IsoWeekday counts Monday as 1 to Sunday as 7 and the names are indexed from 0, so Wednesday,
  // 3, reads entry 2.
  const std::string weekday(WeekdayNames[static_cast<std::size_t>(IsoWeekday(now.date) - 1)]);
  SetWindowTextIfChanged(label3_, GeneralDateTime() + L"  " + Wide(weekday));
}

// Each timer asks runs_ what is due and shows the answer. Where a result may end the program, the
// label or list is brought up to date first.
void FrmMain::OnTimer(UINT_PTR timer) {
  switch (timer) {
    case kTickTimer: {
      const std::int64_t started = WaitTimes::Now();
      const TickEnd end = runs_.TickTasks(table_, LocalNow(), ForceFlag());
      // Shown before the time is taken and before a possible end, so the measured wait includes
      // drawing the changed rows.
      list_.FlushChanges();
      waitTimes_.TickDone(started, table_.TaskCount());
      if (end == TickEnd::EndProgram) EndIf(ActionEnd::EndProgram);
      break;
    }
    case kClockTimer:
      // Waits for the first task. The flag matters because setting a timer again restarts its
      // interval, and doing that every half second could keep a half-second tick from ever coming.
      if (!tickRunning_ && table_.TaskCount() > 0) {
        tickRunning_ = true;
        SetTimer(hwnd(), kTickTimer, 500, nullptr);
      }
      UpdateClock();
      TickCondition();
      break;
    case kCountdownTimer: {
      const QuickRun::Step step = runs_.TickQuick(LocalNow(), IsChecked(check2_));
      SetWindowTextIfChanged(label2_, Wide(step.label));
      EndIf(step.end);
      if (step.stopped) SetCountdownRunning(false);
      break;
    }
    case kIdleTimer: {
      LASTINPUTINFO input{};
      // GetLastInputInfo refuses a structure whose size is not filled in.
      input.cbSize = sizeof input;
      GetLastInputInfo(&input);
      // Both values count milliseconds on the same clock, so their difference is the idle time:
      // input at 100000 and now at 160000 make 60 seconds.
      EndIf(runs_.TickIdle(input.dwTime, GetTickCount()));
      break;
    }
    default:
      break;
  }
}

void FrmMain::OnCommand(int id, int code) {
  // Time fields are handled first and leave at once, so their other notifications cannot reach the
  // command switches below.
  if (countdownFields_.Contains(GetDlgItem(hwnd(), id))) {
    if (code == EN_CHANGE) countdownFields_.OnChange(GetDlgItem(hwnd(), id));
    return;
  }
  switch (id) {
    case IdMainOptionForce:
    case IdMainOptionNormal:
      SetChecked(option1_, id == IdMainOptionForce);
      SetChecked(option2_, id == IdMainOptionNormal);
      return;
    case IdMainQuickAtTime:
    case IdMainQuickCountdown:
      SetChecked(optionAtTime_, id == IdMainQuickAtTime);
      SetChecked(optionCountdown_, id == IdMainQuickCountdown);
      return;
    case IdMenuShow:
      Restore();
      return;
    case IdMenuExit:
      ExitQuestion();
      return;
    case IdMenuCondition:
      frmCondition_.Open();
      return;
    default:
      break;
  }
  // The options and tray menu entries above are accepted with any code; from here on only a real
  // click counts.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IdMainCountdownButton:
      ToggleCountdown();
      break;
    case IdMainTray:
      HideToTray();
      break;
    case IdMainSettings:
      frmset_.Open();
      break;
    case IdMainCondition:
      frmCondition_.Open();
      break;
    case IdMainExit:
      ExitQuestion();
      break;
    case IdMainLogOff:
      ExecuteNow(ActionLogOff);
      break;
    case IdMainStandby:
      ExecuteNow(ActionStandby);
      break;
    case IdMainRestart:
      ExecuteNow(ActionRestart);
      break;
    case IdMainShutDown:
      ExecuteNow(ActionShutDown);
      break;
    case IdMainAdd:
      AddDialog().Open();
      break;
    case IdMainDelete:
      DeleteSelected();
      break;
    case IdMainDeleteAll:
      DeleteAll();
      break;
    default:
      break;
  }
}

HBRUSH FrmMain::CountdownFieldColours(HDC dc, HWND control) const {
  // Null means "not one of the time fields", and the caller then leaves the colours to the base
  // form.
  if (!countdownFields_.Contains(control)) return nullptr;
  if (HighContrast()) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // A system brush is shared and must not be deleted, which is why it is not kept in
    // fieldBrush_.
    return GetSysColorBrush(COLOR_WINDOW);
  }
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  return fieldBrush_.get();
}

LRESULT FrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The number is given out at run time, so it cannot be a case label. While it is still 0 the
  // test must fail, because message 0 is WM_NULL, which this window posts to itself after the tray
  // menu.
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    // The shell restarted and forgot its icons; without this one a hidden window is lost.
    WindowStyle();
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // read-only edits (the locked time fields) ask as statics
      if (const HBRUSH brush = CountdownFieldColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case TrayCallbackMessage:
      OnTrayCallback(TrayIcon::Read(wParam, lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Any of the three buttons on the bare form moves the window.
      StartDrag();
      return 0;
    case WM_SIZE:
      OnSize(wParam);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_COPYDATA:  // a command line handed over by a second copy
      // The data is valid only while this message is being handled, so it is answered here, and
      // the return value goes back to the sending copy.
      return AnswerHandOff(*this, *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.hwndFrom == list_.hwnd() && header.code == LVN_KEYDOWN &&
          reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_DELETE) {
        OnCommand(IdMainDelete, BN_CLICKED);  // the Delete key in the list is the delete command
        return 0;
      }
      LRESULT result = 0;
      // Some list notifications expect a particular return value, so the list supplies it; one it
      // does not handle goes on to the base form.
      if (list_.OnNotify(*reinterpret_cast<NMHDR*>(lParam), result)) return result;
      break;
    }
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace kestrune::win32
