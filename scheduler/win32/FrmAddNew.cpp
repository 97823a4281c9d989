/*
 * Builds and runs the dialog in which the user adds a timed task, either for a range of weekdays
 * or for a range of dates. Create makes the controls once, and from then on the window is shown by
 * Open and hidden by Close. SetMode keeps option buttons, enabled fields and the painted marker in
 * step with the chosen range. The add button or Enter collects the controls into a form, which
 * AddTask checks and puts into the main window's table. Writes to the date fields by the program
 * itself are bracketed by applyingDate_, so that they are not handled as typing.
 */
#include "FrmAddNew.h"

#include <commctrl.h>

#include "FrmMain.h"
#include "accessible_name.h"
#include "control_ids.h"
#include "local_clock.h"

namespace kestrune::win32 {
namespace {

constexpr COLORREF kBackground = RGB(232, 238, 247);
constexpr COLORREF kGreen = RGB(0, 170, 60);
// Positions are in twips, 1440 to the inch, so 240 twips are 16 pixels at 96 DPI; PixelRect and
// Pixels convert them for drawing.
constexpr int kMarkerLeftTwips = 150;
constexpr int kMarkerSizeTwips = 240;
constexpr int kWeekdayMarkerTop = 825;
constexpr int kDateMarkerTop = 1935;
// The date frame's top; the calendar opens at the top of the field it fills.
constexpr int kDateFrameTop = 2190;
constexpr int kDateFieldTopInFrame = 300;
// These lefts match the weekday lists above them, which start at 900 and 900 + 2700.
constexpr std::array<int, 2> kDateFieldLeft = {900, 3600};

}  // namespace

// Returns false if the window itself cannot be made. The bold font has to exist before the labels
// that use it, and SetMode comes last because it touches the option buttons, both ranges and the
// calendar.
bool FrmAddNew::Create(HWND owner) {
  SetBackground(kBackground);
  if (!CreateForm(ClassName, Caption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, owner, 7200, 6600))
    return false;
  boldFont_ = AddFont(SongTi, 9, FontWeight::Bold);
  const std::wstring pictures = main_.PictureFolder();
  // Creation order is the tab order, and the calendar must come last to lie on top.
  CreateRangeControls(pictures);
  CreateTimeAndActionControls(pictures);
  CreateCalendar();
  SetMode(AddMode::Weekday);
  return true;
}

void FrmAddNew::CreateRangeControls(const std::wstring& pictures) {
  option1_ = AddOptionButton(L"按星期执行（每周从某天到某天）", TwipsRect(450, 810, 4500, 270), IdAddByWeekday,
                             GroupStart::Yes);
  AddFrame(L"星期范围", TwipsRect(450, 1080, 6450, 690));
  option0_ = AddOptionButton(L"按日期执行（日期范围内每天）", TwipsRect(450, 1920, 4500, 270), IdAddByDate);
  AddFrame(L"日期范围", TwipsRect(450, kDateFrameTop, 6450, 720));

  std::vector<std::wstring> weekdayNames;
  for (std::string_view name : DialogWeekdayNames) weekdayNames.push_back(Wide(name));
  // Both weekday lists start on today, so an untouched form covers a single day.
  const int today = DialogWeekdayIndex(LocalNow().date);
  const std::array<const wchar_t*, 2> fromTo = {L"从", L"到"};
  for (std::size_t i = 0; i < 2; ++i) {
    const int left = static_cast<int>(i) * 2700;
    weekdayLabels_[i] = AddLabel(fromTo[i], TwipsRect(600 + left, 1380, 300, 240));
    // The first label made after the two option buttons closes their group, so this is done on the
    // first pass only.
    if (i == 0) EndGroup(weekdayLabels_[i]);
    // Identifiers are counted up from the first of each pair, so the "from" and "to" identifiers
    // must stay consecutive; OnCommand relies on that to tell them apart.
    weekdays_[i] =
        AddDropDownList(TwipsRect(900 + left, 1350, 1500, 300), IdAddWeekdayFrom + static_cast<int>(i), 2400);
    FillComboBox(weekdays_[i], weekdayNames, today);

    const int top = kDateFrameTop + kDateFieldTopInFrame;
    dateLabels_[i] = AddLabel(fromTo[i], TwipsRect(kDateFieldLeft[i] - 300, top + 30, 300, 240));
    dates_[i] = AddEdit(TwipsRect(kDateFieldLeft[i], top, 1500, 300), IdAddDateFrom + static_cast<int>(i), 10);
    // The hook lets this class filter keys and see clicks in the field, through OnEditChar and
    // OnEditClick.
    HookEdit(dates_[i], *this);
    AddPictureButton(image3_[i], IdAddPickFrom + static_cast<int>(i),
                     TwipsRect(kDateFieldLeft[i] + 1530, top - 15, 720, 330), pictures, L"选择", L"选择");
    // The calendar opens over this area. Without sibling clipping the button could paint across
    // it.
    ClipSiblings(image3_[i].hwnd());
  }
  NameControl(weekdays_[0], L"开始星期");
  NameControl(weekdays_[1], L"结束星期");
  NameControl(dates_[0], L"开始日期");
  NameControl(dates_[1], L"结束日期");
  SetAccessibleName(image3_[0].hwnd(), L"选择开始日期");
  SetAccessibleName(image3_[1].hwnd(), L"选择结束日期");
  AddLabel(L"日期格式：年-月-日，例如 2010-05-06；可按“选择”从日历中挑选", TwipsRect(450, 2970, 6450, 240));
}

void FrmAddNew::CreateTimeAndActionControls(const std::wstring& pictures) {
  AddLabel(L"执行时间", TwipsRect(450, 3390, 1150, 270), SS_LEFT, boldFont_.get());
  std::array<HWND, 3> fields{};
  for (int i = 0; i < 3; ++i) {
    // The boxes start at 1650, 2430 and 3210. Each is 540 wide, which leaves 240 for the colon up
    // to the next one.
    const int left = 1650 + i * 780;
    fields[static_cast<std::size_t>(i)] = AddEdit(TwipsRect(left, 3330, 540, 330), IdAddHours + i, 2, ES_CENTER);
    if (i < 2) AddLabel(L"：", TwipsRect(left + 540, 3375, 240, 270), SS_CENTER);
  }
  timeFields_.Attach(fields);
  const std::array<const wchar_t*, 3> fieldNames = {L"时", L"分", L"秒"};
  for (std::size_t i = 0; i < fields.size(); ++i) NameControl(fields[i], fieldNames[i]);
  AddLabel(L"（时：分：秒，24小时制）", TwipsRect(3990, 3390, 2900, 240));

  AddLabel(L"执行命令", TwipsRect(450, 3930, 1150, 270), SS_LEFT, boldFont_.get());
  combo1_ = AddDropDownList(TwipsRect(1650, 3870, 1400, 300), IdAddAction);
  // The preselected action is given by position, so a change in the order of ActionList needs a
  // change here.
  FillComboBox(combo1_, main_.ActionList(), 3);  // "关机"

  AddPictureButton(image1_, IdAddAdd, TwipsRect(1650, 4620, 1200, 450), pictures, L"增加", L"增加");
  AddPictureButton(image2_, IdAddClose, TwipsRect(3300, 4620, 1200, 450), pictures, L"关闭", L"关闭");
}

// MV, the month calendar the pick buttons open, sized to show one month.
void FrmAddNew::CreateCalendar() {
  // Created without size and without WS_VISIBLE: FitCalendar sets the size, and it stays hidden
  // until ShowCalendar.
  calendar_ =
      CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS, 0, 0, 0, 0, hwnd(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdAddCalendar)), GetModuleHandleW(nullptr), nullptr);
  FitCalendar();
  SYSTEMTIME today;
  GetLocalTime(&today);
  MonthCal_SetCurSel(calendar_, &today);
}

void FrmAddNew::FitCalendar() {
  RECT needed{};
  // The control reports the smallest size that shows a full month, which depends on its font, so
  // it is asked again after a change of DPI. Position and stacking order stay as they are.
  MonthCal_GetMinReqRect(calendar_, &needed);
  SetWindowPos(calendar_, nullptr, 0, 0, needed.right - needed.left, needed.bottom - needed.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrmAddNew::OnDpiChanged() {
  FitCalendar();
  if (IsWindowVisible(calendar_)) ShowCalendar(calendarField_);  // at its field's new place
}

void FrmAddNew::Open() {
  // Centred only when hidden, so calling Open on a visible dialog leaves it where the user has
  // moved it.
  if (!IsWindowVisible(hwnd())) CenterOn(nullptr);
  ShowInFront();
}

// Fields of the range not chosen are disabled but keep their contents, so switching back and forth
// loses nothing.
void FrmAddNew::SetMode(AddMode mode) {
  mode_ = mode;
  const bool byDate = mode == AddMode::DateRange;
  SetChecked(option0_, byDate);
  SetChecked(option1_, !byDate);
  for (std::size_t i = 0; i < 2; ++i) {
    EnableWindow(weekdays_[i], !byDate);
    EnableWindow(weekdayLabels_[i], !byDate);
    EnableWindow(dates_[i], byDate);
    EnableWindow(dateLabels_[i], byDate);
    EnableWindow(image3_[i].hwnd(), byDate);
  }
  const int oldTop = markerTopTwips_;
  markerTopTwips_ = byDate ? kDateMarkerTop : kWeekdayMarkerTop;
  // Both places need repainting: the old one to erase the marker, the new one to draw it. Going
  // from weekdays to dates, these are the squares at 825 and 1935, each widened by two pixels on
  // every side.
  for (int top : {oldTop, markerTopTwips_}) {
    RECT marker = PixelRect(TwipsRect(kMarkerLeftTwips, top, kMarkerSizeTwips, kMarkerSizeTwips));
    InflateRect(&marker, 2, 2);
    InvalidateRect(hwnd(), &marker, TRUE);
  }
  // The calendar only serves the date fields, which are disabled in this mode.
  if (!byDate) ShowWindow(calendar_, SW_HIDE);
}

bool FrmAddNew::OnEditChar(HWND, wchar_t key) { return DateFieldAcceptsKey(key); }

void FrmAddNew::OnEditClick(HWND) { ShowWindow(calendar_, SW_HIDE); }

void FrmAddNew::OnDateChange(HWND edit) {
  // Setting an edit's text sends EN_CHANGE at once, before the call returns, so the write below
  // would enter this method again without the flag.
  if (applyingDate_) return;
  const std::wstring text = Wide(DateFieldAfterChange(Utf8(WindowText(edit))));
  applyingDate_ = true;
  SetWindowTextIfChanged(edit, text);
  applyingDate_ = false;
  // Setting the text puts the caret at the start; an empty selection behind the last character
  // brings it to the end, where typing goes on.
  SendMessageW(edit, EM_SETSEL, text.size(), text.size());
}

// The field is 0 for the start date and 1 for the end date. It is remembered because
// OnCalendarPick and OnDpiChanged need it later.
void FrmAddNew::ShowCalendar(int field) {
  calendarField_ = field;
  RECT bounds;
  GetWindowRect(dates_[static_cast<std::size_t>(field)], &bounds);
  // The calendar is a child window and is placed in client coordinates, while GetWindowRect gives
  // screen coordinates. The count of 2 converts both corners of the rectangle.
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&bounds), 2);
  SetWindowPos(calendar_, HWND_TOP, bounds.left, bounds.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void FrmAddNew::OnCalendarPick(const SYSTEMTIME& picked) {
  const std::string text = FormatCalendarDate(CalendarDate{picked.wYear, picked.wMonth, picked.wDay});
  HWND field = dates_[static_cast<std::size_t>(calendarField_)];
  // The text is already in its final form, so OnDateChange is kept from working on it again.
  applyingDate_ = true;
  SetWindowTextW(field, Wide(text).c_str());
  applyingDate_ = false;
  ShowWindow(calendar_, SW_HIDE);
}

// Dates and weekdays are both read whatever the mode is; form.mode tells which pair applies. Texts
// are converted from the window's UTF-16 to UTF-8.
AddTaskForm FrmAddNew::ReadForm() const {
  AddTaskForm form;
  form.mode = mode_;
  form.dateFrom = Utf8(WindowText(dates_[0]));
  form.dateTo = Utf8(WindowText(dates_[1]));
  form.weekdayFrom = Utf8(ComboText(weekdays_[0]));
  form.weekdayTo = Utf8(ComboText(weekdays_[1]));
  form.time = timeFields_.Texts();
  form.action = Utf8(ComboText(combo1_));
  return form;
}

void FrmAddNew::Add() {
  // Saving is handed over as a callback, so AddTask decides whether and when it happens. A refusal
  // comes back as the message to show. The dialog stays open either way, ready for another task.
  const auto refused =
      AddTask(ReadForm(), LocalNow(), main_.Table(), [this] { main_.SaveTaskFile(SaveOccasion::UserChange, hwnd()); });
  if (refused) ShowMessage(hwnd(), *refused);
}

// Hides the window instead of destroying it, so the controls live on for the next Open. Dates and
// time are emptied, while the mode, the weekdays and the action keep their last choice.
void FrmAddNew::Close() {
  applyingDate_ = true;
  for (HWND date : dates_) SetWindowTextW(date, L"");
  applyingDate_ = false;
  timeFields_.Clear();
  Hide();
}

void FrmAddNew::ResetButtons() {
  image1_.SetState(PictureState::Normal);
  image2_.SetState(PictureState::Normal);
  for (PictureButton& button : image3_) button.SetState(PictureState::Normal);
}

void FrmAddNew::OnPaint() {
  // BeginPaint also marks the area as painted; without it Windows would go on sending WM_PAINT.
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  RECT client;
  GetClientRect(hwnd(), &client);
  PaintTitleBand(dc, client.right, boldFont_.get(), L"新增定时任务：选好执行方式、时间和命令，按“增加”加入任务列表",
                 Pixels(180), client.right - Pixels(180), TitleOverflow::Ellipsis);
  PaintFrames(dc);
  // This must be the rectangle that SetMode invalidates, or a marker would be left behind after a
  // change of mode.
  const RECT marker = PixelRect(TwipsRect(kMarkerLeftTwips, markerTopTwips_, kMarkerSizeTwips, kMarkerSizeTwips));
  FillRoundRect(dc, marker, Themed(kGreen, COLOR_HIGHLIGHT), Pixels(90));
  EndPaint(hwnd(), &paint);
}

void FrmAddNew::OnCommand(int id, int code, HWND control) {
  // The time boxes are recognised by window handle and dealt with first, so none of their
  // notifications reach the switches below.
  if (timeFields_.Contains(control)) {
    if (code == EN_CHANGE) timeFields_.OnChange(control);
    return;
  }
  switch (id) {
    case IdAddDateFrom:
    case IdAddDateTo:
      if (code == EN_CHANGE) OnDateChange(control);
      return;
    case IdAddByDate:
      if (code == BN_CLICKED) SetMode(AddMode::DateRange);
      return;
    case IdAddByWeekday:
      if (code == BN_CLICKED) SetMode(AddMode::Weekday);
      return;
    default:
      break;
  }
  // From here on only clicks count. Enter and Esc pass too, because the dialog keyboard handling
  // sends IDOK and IDCANCEL with code 0, the value of BN_CLICKED.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDOK:  // Enter
      Add();
      break;
    case IDCANCEL:  // Esc
      Close();
      break;
    case IdAddPickFrom:
      ShowCalendar(0);
      break;
    case IdAddPickTo:
      ShowCalendar(1);
      break;
    case IdAddAdd:
      Add();
      break;
    case IdAddClose:
      Close();
      break;
    default:
      break;
  }
}

LRESULT FrmAddNew::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // MCN_SELECT comes when the user picks a day. MCN_SELCHANGE would also come while paging
      // through the months and would close the calendar too early.
      if (header->hwndFrom == calendar_ && header->code == MCN_SELECT) {
        OnCalendarPick(reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // The form gets mouse moves only when the pointer is over its own surface and not over a
      // child window, so the picture buttons can go back to normal.
      ResetButtons();
      return 0;
    case WM_CLOSE:
      // The close box closes as the close button does; the dialog is opened again later.
      Close();
      // The default handling of WM_CLOSE would destroy the window, so the message ends here.
      return 0;
    default:
      return Form::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace kestrune::win32
