#include "FrmWaring.h"

#include "control_ids.h"
#include "high_contrast.h"

namespace kestrune::win32 {
namespace {

constexpr UINT_PTR kCountTimer = 1;  // Timer1
constexpr UINT_PTR kBlinkTimer = 2;  // Timer2
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBackground = RGB(255, 246, 230);

}  // namespace

bool FrmWaring::Create(HWND owner, const std::wstring& pictureFolder, WarningChoices& choices) {
  owner_ = owner;
  choices_ = &choices;
  SetBackground(kBackground);
  if (!CreateForm(ClassName, Caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, owner, 6750, 3735))
    return false;
  bigFont_ = AddFont(KaiTi, 26.25, FontWeight::Bold);
  noteFont_ = AddFont(SongTi, 10.5);

  AddLabel(L"计划任务即将执行：", TwipsRect(360, 540, 6000, 300), SS_LEFT, noteFont_.get());
  label2_ = AddLabel(L"关机", TwipsRect(360, 960, 2100, 700), SS_CENTER, bigFont_.get(), IdWarningAction);
  AddLabel(L"倒计时", TwipsRect(2640, 1200, 1000, 300), SS_RIGHT, noteFont_.get());
  label1_ = AddLabel(L"60", TwipsRect(3700, 960, 1400, 700), SS_CENTER, bigFont_.get(), IdWarningCount);
  AddLabel(L"秒", TwipsRect(5160, 1200, 500, 300), SS_LEFT, noteFont_.get());
  AddLabel(L"关闭此提示不会取消任务，时间一到即执行。", TwipsRect(360, 1860, 6000, 300), SS_LEFT);
  AddPictureButton(image1_, IdWarningDismiss, TwipsRect(2370, 2340, 1920, 600), pictureFolder, L"我知道了",
                   L"我知道了");
  return true;
}

void FrmWaring::SetCountText(std::string_view text) { SetWindowTextIfChanged(label1_, Wide(text)); }

void FrmWaring::SetActionText(std::string_view text) { SetWindowTextIfChanged(label2_, Wide(text)); }

RECT FrmWaring::FrameRect() const {
  RECT client;
  GetClientRect(hwnd(), &client);
  return RECT{Pixels(120), Pixels(120), client.right - Pixels(120), Pixels(120) + Pixels(300)};
}

void FrmWaring::SetFrameVisible(bool visible) {
  if (frameVisible_ == visible) return;
  frameVisible_ = visible;
  RECT frame = FrameRect();
  InflateRect(&frame, 2, 2);  // the pen's edge lies just outside the rectangle
  InvalidateRect(hwnd(), &frame, TRUE);
}

void FrmWaring::SetTimersRunning(bool running) {
  if (running) {
    SetTimer(hwnd(), kCountTimer, 1000, nullptr);
    SetTimer(hwnd(), kBlinkTimer, 100, nullptr);
  } else {
    KillTimer(hwnd(), kCountTimer);
    KillTimer(hwnd(), kBlinkTimer);
  }
}

void FrmWaring::SetVisible(bool visible) {
  if (!visible) {
    Hide();
    return;
  }
  const bool appearing = !IsWindowVisible(hwnd());
  if (appearing) {
    // A minimised owner is parked far off the screen: the warning then takes the screen's middle.
    CenterOn(IsIconic(owner_) ? nullptr : owner_);
    SetFrameVisible(true);
  }
  ShowInFront();
  if (!appearing) return;
  // Somebody working in another program, or not looking, learns of it too: the taskbar
  // flashes until the warning is in front, and screen readers announce it.
  if (GetForegroundWindow() != hwnd()) {
    FLASHWINFO flash{sizeof flash, hwnd(), FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    FlashWindowEx(&flash);
  }
  NotifyWinEvent(EVENT_SYSTEM_ALERT, hwnd(), OBJID_CLIENT, CHILDID_SELF);
}

void FrmWaring::Dismiss() {
  warning_.Dismiss();
  if (choices_) choices_->WarningDismissed();
}

bool FrmWaring::Steady() const {
  // The bar stays lit for those who turned animations off, and in high contrast.
  BOOL animations = TRUE;
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) animations = TRUE;
  return !animations || HighContrastOn();
}

void FrmWaring::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  if (frameVisible_) FillRoundRect(dc, FrameRect(), Themed(kRed, COLOR_HIGHLIGHT), Pixels(180));
  EndPaint(hwnd(), &paint);
}

LRESULT FrmWaring::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CTLCOLORSTATIC: {
      const LRESULT brush = Form::HandleMessage(message, wParam, lParam);
      const HWND control = reinterpret_cast<HWND>(lParam);
      if (control == label1_ || control == label2_) {
        SetTextColor(reinterpret_cast<HDC>(wParam), Themed(kRed, COLOR_BTNTEXT));
      }
      return brush;
    }
    case WM_TIMER:
      if (wParam == kCountTimer) warning_.OnCountTimer();
      if (wParam == kBlinkTimer) {
        if (Steady()) {
          SetFrameVisible(true);
        } else {
          warning_.OnBlinkTimer();
        }
      }
      return 0;
    case WM_COMMAND:
      // The button, Enter and Esc all dismiss it.
      if (HIWORD(wParam) == BN_CLICKED &&
          (LOWORD(wParam) == IdWarningDismiss || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        Dismiss();
      }
      return 0;
    case WM_MOUSEMOVE:
      image1_.SetState(PictureState::Normal);
      return 0;
    case WM_CLOSE:
      // The close box does what the button does; the window is needed again later.
      Dismiss();
      return 0;
    default:
      return Form::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace kestrune::win32
