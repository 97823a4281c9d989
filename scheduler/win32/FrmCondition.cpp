/*
 * Lets the user choose what to wait for, arms that plan through the main window and then follows
 * the run. ReadPlan turns the controls into a ConditionPlan and Fill does the reverse; Start
 * passes the plan through PlanProblem and then FrmMain::ArmCondition, where an empty text means
 * success. The run itself lives in the main window, so shownArmed_ is a copy: ShowState refreshes
 * it and locks or frees the fields, and ShowStatus, called by a one-second timer, notices when it
 * is out of date. Row numbers in the process list are indexes into programs_.
 */
#include "FrmCondition.h"

#include <commctrl.h>

#include <climits>

#include "FrmMain.h"
#include "accessible_name.h"
#include "control_ids.h"
#include "core/time_fields.h"

namespace kestrune::win32 {
namespace {

constexpr COLORREF kBackground = RGB(232, 238, 247);
constexpr UINT_PTR kStatusTimer = 1;

// The list's columns: 程序, PID, 窗口标题.
constexpr int kColumnTwips[] = {2400, 900, 3600};
// Paired with kColumnTwips by index. The widths add up to 6900 of the list's 7410 twips, which
// leaves 510 for the border and a vertical scroll bar.
constexpr const wchar_t* kColumnNames[] = {L"程序", L"PID", L"窗口标题"};

// A number field's value; one too long for an int reads as the largest, which the plan's
// checks refuse as out of range.
int FieldNumber(HWND edit) {
  const std::wstring text = WindowText(edit);
  if (text.empty()) return 0;
  long long value = 0;
  for (const wchar_t c : text) {
    // OnEditChar filters typed characters, but text can also be pasted or set, so one foreign
    // character makes the whole field read as 0 instead of yielding part of a number.
    if (c < L'0' || c > L'9') return 0;
    // The cap is tested after each digit, so value is at most INT_MAX before the next
    // multiplication and the long long cannot overflow. "250" goes 2, 25, 250; "3000000000" passes
    // the limit at its tenth digit and returns INT_MAX.
    value = value * 10 + (c - L'0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

std::wstring Joined(const std::vector<std::string>& lines) {
  std::wstring text;
  for (const std::string& line : lines) {
    // The break goes in front of a line once there is text, so two lines "a" and "b" give "a\r\nb"
    // with no empty row at the end.
    if (!text.empty()) text += L"\r\n";
    text += Wide(line);
  }
  return text;
}

}  // namespace

// Builds the controls in reading order. False means the form itself could not be created, and Open
// then shows nothing.
bool FrmCondition::Create(HWND owner) {
  SetBackground(kBackground);
  if (!CreateForm(ClassName, Caption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, owner, 8400, 8940))
    return false;
  // Needed before the first label that takes boldFont_.get(), since a label is given the raw
  // handle at creation.
  boldFont_ = AddFont(SongTi, 9, FontWeight::Bold);
  const std::wstring pictures = main_.PictureFolder();
  CreateProgramControls(pictures);
  CreateQuietControls();

  AddLabel(L"多个条件时：", TwipsRect(450, 4965, 1260, 240));
  all_ = AddOptionButton(L"全部满足", TwipsRect(1740, 4950, 1400, 270), IdCondAll, GroupStart::Yes);
  any_ = AddOptionButton(L"任一满足", TwipsRect(3240, 4950, 1400, 270), IdCondAny);
  // The starting choice is "all conditions". ReadPlan tests any_ alone, so this also matches what
  // it reads when neither button is checked.
  SetChecked(all_, true);
  SetChecked(any_, false);

  // The option group has to end at the first control after the two buttons, or the arrow keys
  // would carry on into what follows.
  EndGroup(AddLabel(L"满足时执行", TwipsRect(450, 5400, 1260, 240)));
  action_ = AddDropDownList(TwipsRect(1740, 5370, 1200, 300), IdCondAction);
  FillComboBox(action_, main_.ActionList(), 3);  // "关机", as in the quick mode
  force_ = AddCheckBox(L"强制执行", TwipsRect(3120, 5385, 1400, 270), IdCondForce);

  AddFrame(L"状态", TwipsRect(450, 5820, 7410, 1500));
  status_ = AddLabel(L"", TwipsRect(570, 6060, 7170, 1200), SS_LEFT | SS_NOPREFIX, nullptr, IdCondStatus);
  AddLabel(L"条件执行只在 Kestrune 运行期间有效，退出后不保留。", TwipsRect(450, 7410, 7410, 240), SS_LEFT,
           boldFont_.get());

  AddPictureButton(start_, IdCondStart, TwipsRect(3060, 7740, 1200, 450), pictures, L"启动", L"启动");
  AddPictureButton(stop_, IdCondStop, TwipsRect(4380, 7740, 1200, 450), pictures, L"停止", L"停止");
  AddPictureButton(close_, IdCondClose, TwipsRect(5700, 7740, 1200, 450), pictures, L"关闭", L"关闭");

  // The fields between words read after what they hold; the boxes name their whole line.
  NameControl(programName_, L"程序名称（例如 setup.exe）");
  NameControl(cpuPercent_, L"CPU 占用百分比上限");
  NameControl(cpuMinutes_, L"CPU 持续分钟数");
  NameControl(netKilobytes_, L"网络流量上限（KB/s）");
  NameControl(netMinutes_, L"网络持续分钟数");
  NameControl(action_, L"满足时执行的命令");
  SetAccessibleName(programOn_, L"程序结束时执行");
  SetAccessibleName(cpuOn_, L"CPU 占用低于上限时执行");
  SetAccessibleName(netOn_, L"网络流量低于上限时执行");
  SetAccessibleName(force_, L"条件执行强制执行");
  SetAccessibleName(status_, L"条件执行状态");
  // Comes last because it enables or locks nearly every control made above, and the window may be
  // made while a run is already armed.
  ShowState();
  return true;
}

void FrmCondition::CreateProgramControls(const std::wstring& pictures) {
  programOn_ = AddCheckBox(L"程序结束时（在下面选择正在运行的程序）", TwipsRect(450, 720, 5600, 270), IdCondProgramOn);
  AddPictureButton(refresh_, IdCondRefresh, TwipsRect(6960, 690, 900, 360), pictures, L"刷新", L"刷新");
  const RECT listTwips = TwipsRect(450, 1110, 7410, 2130);
  // Created without a sort style, so rows keep the order in which RefreshPrograms inserts them;
  // the lookups in programs_ by row number depend on that. Both edges are converted to pixels and
  // then subtracted, so the right edge lands where any other control ending at 7860 twips ends.
  programs_list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                       LVS_SHOWSELALWAYS,
                                   Pixels(listTwips.left), Pixels(listTwips.top),
                                   Pixels(listTwips.right) - Pixels(listTwips.left),
                                   Pixels(listTwips.bottom) - Pixels(listTwips.top), hwnd(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdCondPrograms)),
                                   GetModuleHandleW(nullptr), nullptr);
  SendMessageW(programs_list_, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
  Track(programs_list_, listTwips, FormFont());
  ListView_SetExtendedListViewStyle(programs_list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (int column = 0; column < 3; ++column) {
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    lvc.pszText = const_cast<wchar_t*>(kColumnNames[column]);
    lvc.cx = Pixels(kColumnTwips[column]);
    lvc.iSubItem = column;
    ListView_InsertColumn(programs_list_, column, &lvc);
  }
  NameControl(programs_list_, L"正在运行的程序");
  AddLabel(L"或按名称：", TwipsRect(450, 3375, 1260, 240));
  programName_ = AddEdit(TwipsRect(1740, 3345, 2700, 300), IdCondProgramName, static_cast<int>(ProgramNameMaxBytes));
  AddLabel(L"（同名的程序全部结束时）", TwipsRect(4560, 3375, 3300, 240));
}

void FrmCondition::CreateQuietControls() {
  cpuOn_ = AddCheckBox(L"CPU 占用低于", TwipsRect(450, 3855, 1560, 270), IdCondCpuOn);
  cpuPercent_ = AddEdit(TwipsRect(2040, 3840, 900, 300), IdCondCpuPercent, 3, ES_RIGHT);
  AddLabel(L"%，持续", TwipsRect(3000, 3870, 1020, 240));
  cpuMinutes_ = AddEdit(TwipsRect(4080, 3840, 600, 300), IdCondCpuMinutes, 4, ES_RIGHT);
  AddLabel(L"分钟", TwipsRect(4740, 3870, 900, 240));

  netOn_ = AddCheckBox(L"网络流量低于", TwipsRect(450, 4335, 1560, 270), IdCondNetOn);
  netKilobytes_ = AddEdit(TwipsRect(2040, 4320, 900, 300), IdCondNetKilobytes, 7, ES_RIGHT);
  AddLabel(L"KB/s，持续", TwipsRect(3000, 4350, 1020, 240));
  netMinutes_ = AddEdit(TwipsRect(4080, 4320, 600, 300), IdCondNetMinutes, 4, ES_RIGHT);
  AddLabel(L"分钟", TwipsRect(4740, 4350, 900, 240));

  // Hooked for OnEditChar's digit filter. The program name field is left out, since it has to take
  // any text.
  for (HWND field : {cpuPercent_, cpuMinutes_, netKilobytes_, netMinutes_}) HookEdit(field, *this);
  // Set once at creation. Fill overwrites a pair only when the plan holds that rule, so otherwise
  // the defaults or the user's last numbers stay in the fields.
  SetWindowTextW(cpuPercent_, std::to_wstring(DefaultCpuPercent).c_str());
  SetWindowTextW(netKilobytes_, std::to_wstring(DefaultNetKilobytes).c_str());
  SetWindowTextW(cpuMinutes_, std::to_wstring(DefaultQuietMinutes).c_str());
  SetWindowTextW(netMinutes_, std::to_wstring(DefaultQuietMinutes).c_str());
}

void FrmCondition::OnDpiChanged() {
  for (int column = 0; column < 3; ++column) ListView_SetColumnWidth(programs_list_, column, Pixels(kColumnTwips[column]));
}

// Takes a fresh process list and rebuilds the rows to match it, one row for each entry of
// programs_ in the same order.
void FrmCondition::RefreshPrograms() {
  // The row chosen before stays chosen when its process is still there.
  const int selected = ListView_GetNextItem(programs_list_, -1, LVNI_SELECTED);
  // Read before programs_ is replaced, because the row number means something only against the old
  // vector. 0 stands for "nothing chosen". If row 4 held process 1234 and that process is now in
  // row 2, row 2 is selected below.
  const std::uint32_t chosenPid = selected >= 0 && selected < static_cast<int>(programs_.size())
                                      ? programs_[static_cast<std::size_t>(selected)].pid
                                      : 0;
  programs_ = RunningPrograms();
  // Redrawing is off while the rows are replaced, so the list does not flicker through half-filled
  // states. It has to be switched on again and invalidated at the end, or the new rows would not
  // appear.
  SendMessageW(programs_list_, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(programs_list_);
  int chosenRow = -1;
  for (std::size_t i = 0; i < programs_.size(); ++i) {
    // Not const, because the list view structures take a writable text pointer and data() gives
    // one only on a non-const string.
    RunningProgram& program = programs_[i];
    std::wstring pid = std::to_wstring(program.pid);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = program.name.data();
    const int row = ListView_InsertItem(programs_list_, &item);
    ListView_SetItemText(programs_list_, row, 1, pid.data());
    ListView_SetItemText(programs_list_, row, 2, program.title.data());
    if (chosenPid != 0 && program.pid == chosenPid) chosenRow = row;
  }
  if (chosenRow >= 0) {
    ListView_SetItemState(programs_list_, chosenRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(programs_list_, chosenRow, FALSE);
  } else if (!programs_.empty()) {
    // The keyboard's cursor starts on the first row without choosing it.
    ListView_SetItemState(programs_list_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  SendMessageW(programs_list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(programs_list_, nullptr, TRUE);
}

// A condition whose box is unticked stays empty in the plan, whatever its fields hold. A ticked
// program box with neither a name nor a chosen row still gives a target, an empty one, so that the
// checks in Start see it.
ConditionPlan FrmCondition::ReadPlan() const {
  ConditionPlan plan;
  if (IsChecked(programOn_)) {
    ProgramTarget target;
    const std::wstring name = WindowText(programName_);
    const int selected = ListView_GetNextItem(programs_list_, -1, LVNI_SELECTED);
    // A name typed is the user's latest word: choosing a row empties the field.
    if (!name.empty()) {
      target.name = Utf8(name);
    } else if (selected >= 0 && selected < static_cast<int>(programs_.size())) {
      target.pid = programs_[static_cast<std::size_t>(selected)].pid;
      target.name = Utf8(programs_[static_cast<std::size_t>(selected)].name);
    }
    plan.program = target;
  }
  // The limit comes first, then the minutes: fields reading 5 and 10 become QuietRule{5, 10}.
  if (IsChecked(cpuOn_)) plan.cpu = QuietRule{FieldNumber(cpuPercent_), FieldNumber(cpuMinutes_)};
  if (IsChecked(netOn_)) plan.net = QuietRule{FieldNumber(netKilobytes_), FieldNumber(netMinutes_)};
  plan.join = IsChecked(any_) ? ConditionJoin::Any : ConditionJoin::All;
  plan.action = Utf8(ComboText(action_));
  plan.force = IsChecked(force_);
  return plan;
}

// Puts a plan back into the controls. Rows are looked up in programs_, so the process list must
// have been filled first; a process that is no longer listed just leaves no row selected by this
// call.
void FrmCondition::Fill(const ConditionPlan& plan) {
  SetChecked(programOn_, plan.program.has_value());
  if (plan.program) {
    // A pid of 0 means the target is given by name, so the name goes into the field. With a pid
    // the field is emptied and the matching row is selected instead, as ReadPlan would prefer a
    // name over a row.
    SetWindowTextW(programName_, plan.program->pid == 0 ? Wide(plan.program->name).c_str() : L"");
    for (std::size_t i = 0; i < programs_.size(); ++i) {
      if (plan.program->pid != 0 && programs_[i].pid == plan.program->pid) {
        ListView_SetItemState(programs_list_, static_cast<int>(i), LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(programs_list_, static_cast<int>(i), FALSE);
      }
    }
  }
  SetChecked(cpuOn_, plan.cpu.has_value());
  if (plan.cpu) {
    SetWindowTextW(cpuPercent_, std::to_wstring(plan.cpu->limit).c_str());
    SetWindowTextW(cpuMinutes_, std::to_wstring(plan.cpu->minutes).c_str());
  }
  SetChecked(netOn_, plan.net.has_value());
  if (plan.net) {
    SetWindowTextW(netKilobytes_, std::to_wstring(plan.net->limit).c_str());
    SetWindowTextW(netMinutes_, std::to_wstring(plan.net->minutes).c_str());
  }
  SetChecked(all_, plan.join == ConditionJoin::All);
  SetChecked(any_, plan.join == ConditionJoin::Any);
  SelectComboText(action_, Wide(plan.action));
  SetChecked(force_, plan.force);
}

// Opening again reuses the window and what the user left in it; only an armed run overwrites the
// fields with its own plan.
void FrmCondition::Open() {
  if (!hwnd() && !Create(main_.hwnd())) return;
  // Has to come before Fill, which searches the fresh rows for the plan's process id.
  RefreshPrograms();
  const ConditionRun& run = main_.Condition();
  if (run.Armed()) Fill(run.Plan());
  ShowState();
  // Centred only when it is coming up from hidden, so opening it again does not move a window the
  // user has placed.
  if (!IsWindowVisible(hwnd())) CenterOn(nullptr);
  // "窗口总在最前面" holds for this window as for the main window.
  const bool topMost = (GetWindowLongPtrW(main_.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  SetWindowPos(hwnd(), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Setting a timer with the same id replaces the old one, so opening a window that is already
  // open does not add a second timer.
  SetTimer(hwnd(), kStatusTimer, 1000, nullptr);
  ShowInFront();
}

// The window is kept, hidden, with its handle. RunChanged still updates it, and only the
// one-second status refresh stops.
void FrmCondition::Close() {
  KillTimer(hwnd(), kStatusTimer);
  Hide();
}

void FrmCondition::RunChanged() {
  if (!hwnd()) return;
  if (main_.Condition().Armed()) Fill(main_.Condition().Plan());
  ShowState();
}

// Two stages can refuse the plan: PlanProblem looks at the plan alone, then the main window tries
// to arm it. The first text that is not empty is shown and the fields stay open for correction.
void FrmCondition::Start() {
  const ConditionPlan plan = ReadPlan();
  std::string problem = PlanProblem(plan);
  if (problem.empty()) problem = main_.ArmCondition(plan);
  if (!problem.empty()) {
    ShowMessage(hwnd(), MessageBoxContent{problem, "警告", MessageIcon::Warning});
    return;
  }
  ShowState();
  // The start button has just been locked, so the keyboard moves to the one that can be used next.
  SetFocus(stop_.hwnd());
}

void FrmCondition::Stop() {
  main_.DisarmCondition();
  ShowState();
  SetFocus(start_.hwnd());
}

// Brings the whole window in line with the run. It may be called at any time after Create, and
// repeated calls with the same state change nothing but the status text.
void FrmCondition::ShowState() {
  const bool armed = main_.Condition().Armed();
  // The programs listed while the run was armed may have ended meanwhile.
  if (shownArmed_ && !armed) RefreshPrograms();
  // Must be stored before ShowStatus is called at the end. ShowStatus calls back here whenever the
  // two flags differ, so a stale value would make the two methods call each other without end.
  shownArmed_ = armed;
  const BOOL editable = armed ? FALSE : TRUE;
  for (HWND control : {programOn_, programs_list_, programName_, cpuOn_, cpuPercent_, cpuMinutes_, netOn_,
                       netKilobytes_, netMinutes_, all_, any_, action_, force_, refresh_.hwnd(), start_.hwnd()}) {
    EnableWindow(control, editable);
  }
  EnableWindow(stop_.hwnd(), armed ? TRUE : FALSE);
  // The focus never stays on a control that was just locked.
  HWND focus = GetFocus();
  // IsChild limits this to the window's own controls; focus in another window of the program is
  // left where it is.
  if (focus && IsChild(hwnd(), focus) && !IsWindowEnabled(focus)) SetFocus(armed ? stop_.hwnd() : start_.hwnd());
  ShowStatus();
}

void FrmCondition::ShowStatus() {
  const ConditionRun& run = main_.Condition();
  // The run can end between two timer ticks. ShowState then updates the fields and calls this
  // method again, this time with equal flags, so the status text is still written.
  if (run.Armed() != shownArmed_) {
    ShowState();
    return;
  }
  const std::wstring text =
      run.Armed() ? Joined(run.StatusLines(SteadyMs())) : L"未启动：选择条件和命令后按“启动”。";
  SetWindowTextIfChanged(status_, text);
}

// Emptying the name raises EN_CHANGE, which OnCommand ignores for an empty field. Without that,
// choosing a row would at once deselect it again.
void FrmCondition::ProgramChosen() {
  if (ListView_GetNextItem(programs_list_, -1, LVNI_SELECTED) < 0) return;
  SetChecked(programOn_, true);
  if (GetWindowTextLengthW(programName_) > 0) SetWindowTextW(programName_, L"");
}

bool FrmCondition::OnEditChar(HWND, wchar_t key) { return IsDigitOrBackspace(key); }

void FrmCondition::ResetButtons() {
  // Reached from mouse moves over the bare form, which means the pointer is on none of the
  // buttons.
  for (PictureButton* button : {&refresh_, &start_, &stop_, &close_}) button->SetState(PictureState::Normal);
}

void FrmCondition::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  RECT client;
  GetClientRect(hwnd(), &client);
  PaintTitleBand(dc, client.right, boldFont_.get(), L"条件执行：程序结束或电脑空闲下来时执行命令", Pixels(180),
                 client.right - Pixels(180), TitleOverflow::Ellipsis);
  PaintFrames(dc);
  Pen line(CreatePen(PS_SOLID, 1, Themed(RGB(160, 176, 200), COLOR_BTNTEXT)));
  Selection pen(dc, line.get());
  // The two rules fall in the gaps between sections: 3750 lies between the name row, ending at
  // 3645, and the processor row at 3840; 4830 lies between the network row and the join options at
  // 4950.
  MoveToEx(dc, Pixels(450), Pixels(3750), nullptr);
  LineTo(dc, client.right - Pixels(450), Pixels(3750));
  MoveToEx(dc, Pixels(450), Pixels(4830), nullptr);
  LineTo(dc, client.right - Pixels(450), Pixels(4830));
  EndPaint(hwnd(), &paint);
}

void FrmCondition::OnCommand(int id, int code) {
  if (id == IdCondProgramName && code == EN_CHANGE) {
    // A name typed takes the place of a row chosen in the list.
    if (GetWindowTextLengthW(programName_) > 0) {
      SetChecked(programOn_, true);
      const int selected = ListView_GetNextItem(programs_list_, -1, LVNI_SELECTED);
      // Clearing the selection also raises a notification, but OnNotify reacts only to a row
      // becoming selected, so the typed name is not wiped.
      if (selected >= 0) ListView_SetItemState(programs_list_, selected, 0, LVIS_SELECTED);
    }
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case IdCondAll:
    case IdCondAny:
      // Both buttons are set on each click, so exactly one of them is on afterwards.
      SetChecked(all_, id == IdCondAll);
      SetChecked(any_, id == IdCondAny);
      break;
    case IdCondRefresh:
      RefreshPrograms();
      break;
    case IdCondStart:
      Start();
      break;
    case IDOK:  // Enter: arms what the window shows; an armed run is left as it is
      // The start button is locked during a run, but Enter arrives as a command of its own and
      // needs this test.
      if (!main_.Condition().Armed()) Start();
      break;
    case IdCondStop:
      Stop();
      break;
    case IdCondClose:
    case IDCANCEL:  // Esc
      Close();
      break;
    default:
      break;
  }
}

bool FrmCondition::OnNotify(const NMHDR& header) {
  if (header.hwndFrom != programs_list_) return false;
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // One change of row sends several notifications, for the row losing the selection, the one
    // gaining it and the focus. Only the step from unselected to selected counts as a choice by
    // ProgramChosen.
    if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
      ProgramChosen();
    }
  }
  // Everything else from the list counts as handled too, so the base form does not see it.
  return true;
}

LRESULT FrmCondition::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (OnNotify(*reinterpret_cast<const NMHDR*>(lParam))) return 0;
      break;
    case WM_TIMER:
      if (wParam == kStatusTimer) ShowStatus();
      return 0;
    case WM_MOUSEMOVE:
      ResetButtons();
      return 0;
    case WM_CLOSE:
      // Hidden, not ended: an armed run goes on; only 停止 or 取消本次 disarm it.
      Close();
      return 0;
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace kestrune::win32
