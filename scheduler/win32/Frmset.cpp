/*
 * Runs the settings window: it fills controls from a SettingsForm, reads them back, and leaves
 * loading and saving to the core functions. Each load or save yields an AppliedSettings that goes
 * on to the main window through ApplySettings. The window is made only when Open or a load message
 * needs it, so a load can apply settings with no window at all. Cancel, close and save just hide
 * it, and Open reloads before showing it, so abandoned edits never come back.
 */
#include "Frmset.h"

#include "FrmMain.h"
#include "accessible_name.h"
#include "control_ids.h"
#include "core/settings_file.h"
#include "core/time_fields.h"

namespace kestrune::win32 {
namespace {

constexpr COLORREF kBackground = RGB(232, 238, 247);

// Keeps the order, so an index in the form picks the same entry in the combo box.
std::vector<std::wstring> WideList(const std::vector<std::string>& items) {
  std::vector<std::wstring> wide;
  for (const std::string& item : items) wide.push_back(Wide(item));
  return wide;
}

// Gives the 1 or 0 that the form's flags hold; Fill ticks a box only for exactly 1.
std::int16_t CheckValue(HWND box) { return IsChecked(box) ? 1 : 0; }

}  // namespace

bool Frmset::Create(HWND owner) {
  SetBackground(kBackground);
  if (!CreateForm(ClassName, Caption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, owner, 6600, 5400))
    return false;
  boldFont_ = AddFont(SongTi, 9, FontWeight::Bold);
  const std::wstring pictures = main_.PictureFolder();

  check1_ =
      AddCheckBox(L"窗口总在最前面（本程序的窗口显示在其他窗口之上）", TwipsRect(450, 720, 5900, 270), IdSetTopMost);
  check2_ = AddCheckBox(L"开机自动运行（随 Windows 启动）", TwipsRect(450, 1080, 5900, 270), IdSetAutoStart);
  check5_ = AddCheckBox(L"点击关闭按钮时隐藏到托盘，不退出", TwipsRect(450, 1440, 5900, 270), IdSetCloseToTray);

  AddLabel(L"空闲时（一段时间没有键盘和鼠标操作）：", TwipsRect(450, 1950, 5900, 240), SS_LEFT, boldFont_.get());
  check3_ = AddCheckBox(L"空闲", TwipsRect(450, 2340, 780, 270), IdSetSaverOn);
  text1_ = AddEdit(TwipsRect(1260, 2310, 600, 300), IdSetSaverMinutes, 0, ES_RIGHT);
  AddLabel(L"分钟后启动屏幕保护", TwipsRect(1920, 2340, 2000, 240));
  combo1_ = AddDropDownList(TwipsRect(1260, 2700, 2400, 300), IdSetSaverName);
  AddPictureButton(image1_, IdSetPreview, TwipsRect(3780, 2685, 900, 360), pictures, L"预览", L"预览");

  check4_ = AddCheckBox(L"空闲", TwipsRect(450, 3240, 780, 270), IdSetActionOn);
  text2_ = AddEdit(TwipsRect(1260, 3210, 600, 300), IdSetActionMinutes, 0, ES_RIGHT);
  AddLabel(L"分钟后执行", TwipsRect(1920, 3240, 1200, 240));
  combo2_ = AddDropDownList(TwipsRect(3120, 3210, 1200, 300), IdSetActionName);
  HookEdit(text1_, *this);
  HookEdit(text2_, *this);
  // Starting texts only: LoadAndApply calls Fill on a newly made window, which replaces them.
  SetWindowTextW(text1_, L"10");
  SetWindowTextW(text2_, L"30");

  AddPictureButton(image2_, IdSetSave, TwipsRect(1500, 3900, 1200, 450), pictures, L"保存", L"保存");
  AddPictureButton(image3_, IdSetCancel, TwipsRect(3300, 3900, 1200, 450), pictures, L"取消", L"取消");
  // The two boxes read "空闲" alike, and the fields' labels follow them.
  SetAccessibleName(check3_, L"空闲时启动屏幕保护");
  SetAccessibleName(check4_, L"空闲时执行命令");
  NameControl(text1_, L"启动屏幕保护前的空闲分钟数");
  NameControl(combo1_, L"屏幕保护程序");
  NameControl(text2_, L"执行命令前的空闲分钟数");
  NameControl(combo2_, L"空闲时执行的命令");
  UpdateEnabled();
  return true;
}

// Keeps the whole form in loaded_, because ReadForm needs the parts that no control edits. The
// closing UpdateEnabled is needed as OnCommand calls it only on a click.
void Frmset::Fill(const SettingsForm& form) {
  loaded_ = form;
  FillComboBox(combo1_, WideList(form.saverNames), form.saverIndex);
  FillComboBox(combo2_, WideList(form.actionNames), form.actionIndex);
  SetChecked(check1_, form.topMost == 1);
  SetChecked(check2_, form.autoStart == 1);
  SetChecked(check5_, form.closeToTray == 1);
  SetChecked(check3_, form.saverEnabled == 1);
  SetChecked(check4_, form.actionEnabled == 1);
  SetWindowTextW(text1_, Wide(form.saverMinutes).c_str());
  SetWindowTextW(text2_, Wide(form.actionMinutes).c_str());
  UpdateEnabled();
}

// Starts from the loaded form so that the two name lists, into which the indexes point, are
// carried along; the controls then overwrite the rest.
SettingsForm Frmset::ReadForm() const {
  SettingsForm form = loaded_;
  form.topMost = CheckValue(check1_);
  form.autoStart = CheckValue(check2_);
  form.closeToTray = CheckValue(check5_);
  form.saverEnabled = CheckValue(check3_);
  form.actionEnabled = CheckValue(check4_);
  form.saverIndex = ComboSelection(combo1_);
  form.actionIndex = ComboSelection(combo2_);
  form.saverMinutes = Utf8(WindowText(text1_));
  form.actionMinutes = Utf8(WindowText(text2_));
  return form;
}

// Each idle box governs its own row. Disabling leaves a field's text and choice in place, so
// ReadForm still reads them for a switched-off row.
void Frmset::UpdateEnabled() {
  const bool saver = IsChecked(check3_);
  EnableWindow(combo1_, saver);
  EnableWindow(text1_, saver);
  EnableWindow(image1_.hwnd(), saver);
  const bool action = IsChecked(check4_);
  EnableWindow(combo2_, action);
  EnableWindow(text2_, action);
}

HWND Frmset::Window() {
  if (!hwnd()) Create(main_.hwnd());
  return hwnd();
}

// The window, if a message calls for one, must exist before the hwnd() test, or the new window
// would miss its Fill. With no message and no window, Fill is skipped and the main window still
// gets the settings.
void Frmset::LoadAndApply() {
  const AppliedSettings applied = LoadAndApplySettings(main_.Program(), main_.Seams());
  // A message is owned by this window, shown or not, so it needs the window made.
  if (applied.message) Window();
  if (hwnd()) Fill(applied.form);
  main_.ApplySettings(applied);
  if (applied.message) ShowMessage(hwnd(), *applied.message);
}

// Making the window first ensures that the load fills it. One that is already showing keeps its
// place on the screen, but its unsaved edits are replaced.
void Frmset::Open() {
  Window();
  LoadAndApply();
  if (!IsWindowVisible(hwnd())) CenterOn(nullptr);
  ShowInFront();
}

// ReportSave gets the result whether or not the file was written. Hiding comes last because the
// boxes shown before it are owned by this window.
void Frmset::Save() {
  const AppliedSettings applied = SaveSettings(ReadForm(), main_.Program(), main_.Seams());
  main_.ApplySettings(applied);
  if (applied.message) {
    // The box shows autostart as it really stands before the user reads why.
    SetChecked(check2_, applied.form.autoStart == 1);
    ShowMessage(hwnd(), *applied.message);
  }
  main_.ReportSave(SavedFile::Settings, SettingsFilePath(main_.Program().folder), applied.fileWritten,
                   SaveOccasion::UserChange, hwnd());
  Hide();
}

// Uses the list's current choice, saved or not, and does nothing when SaverPath finds no file for
// it.
void Frmset::Preview() {
  if (const auto saver = SaverPath(main_.Program().folder, Utf8(ComboText(combo1_)))) main_.StartSaver(*saver);
}

// Checks single keys, alike for both minute fields; the text as a whole goes to SaveSettings as it
// stands.
bool Frmset::OnEditChar(HWND, wchar_t key) { return IsDigitOrBackspace(key); }

void Frmset::ResetButtons() {
  image1_.SetState(PictureState::Normal);
  image2_.SetState(PictureState::Normal);
  image3_.SetState(PictureState::Normal);
}

void Frmset::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  RECT client;
  GetClientRect(hwnd(), &client);
  PaintTitleBand(dc, client.right, boldFont_.get(), L"系统设置：窗口、自动运行、托盘和空闲时的动作", Pixels(180),
                 client.right - Pixels(180), TitleOverflow::Ellipsis);
  Pen line(CreatePen(PS_SOLID, 1, Themed(RGB(160, 176, 200), COLOR_BTNTEXT)));
  Selection pen(dc, line.get());
  // At 1830 the line runs between the close-to-tray box, which ends at 1440 + 270 = 1710, and the
  // idle heading at 1950.
  MoveToEx(dc, Pixels(450), Pixels(1830), nullptr);
  LineTo(dc, client.right - Pixels(450), Pixels(1830));
  EndPaint(hwnd(), &paint);
}

void Frmset::OnCommand(int id, int code) {
  // BN_CLICKED is 0, which is also the code that comes with Enter and Esc, so both pass; other
  // notifications from the fields and lists stop here.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IdSetSaverOn:
    case IdSetActionOn:
      UpdateEnabled();
      break;
    case IdSetPreview:
      Preview();
      break;
    case IdSetSave:
    case IDOK:  // Enter
      Save();
      break;
    case IdSetCancel:
    case IDCANCEL:  // Esc
      Hide();
      break;
    default:
      break;
  }
}

LRESULT Frmset::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    // The form gets this only while the pointer is over its own surface, not over a button, so no
    // button should look hovered.
    case WM_MOUSEMOVE:
      ResetButtons();
      return 0;
    case WM_CLOSE:
      // Like cancel: nothing is saved, the next opening reloads the file.
      Hide();
      // Returning without the default handling keeps the window from being destroyed, so Window()
      // can hand it out again.
      return 0;
    default:
      return Form::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace kestrune::win32
