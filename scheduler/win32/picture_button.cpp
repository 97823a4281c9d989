#include "picture_button.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "gdi_handles.h"
#include "window_dpi.h"

namespace kestrune::win32 {

namespace {

// The face name the windows' own texts use; the system maps it to its Chinese font.
constexpr wchar_t kTextFace[] = L"宋体";

constexpr const wchar_t* kStateSuffix[] = {L"n.jpg", L"m.jpg", L"d.jpg"};

size_t StateIndex(PictureState state) { return static_cast<size_t>(state); }

using win32common::gdi::MemoryDC;
using win32common::gdi::Selection;

class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_ = {};
  HDC dc_ = nullptr;
};

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

}  // namespace

PictureButton::~PictureButton() {
  if (hwnd_) DestroyWindow(hwnd_);  // WM_NCDESTROY forgets the handle
}

bool PictureButton::Create(HWND parent, int id, const RECT& bounds, const std::wstring& pictureFolder,
                           const std::wstring& stem, const std::wstring& text) {
  if (hwnd_) DestroyWindow(hwnd_);
  const HINSTANCE instance = GetModuleHandleW(nullptr);

  id_ = id;
  state_ = PictureState::Normal;
  leftHeld_ = false;
  repeatedMouse_ = -1;
  for (PictureState state : {PictureState::Normal, PictureState::Hover, PictureState::Pressed}) {
    pictures_[StateIndex(state)] = LoadPictureFile(pictureFolder + L"\\" + stem + kStateSuffix[StateIndex(state)]);
  }
  RECT place = bounds;
  const Picture& normal = pictures_[StateIndex(PictureState::Normal)];
  if ((place.right <= place.left || place.bottom <= place.top) && normal) {
    place.right = place.left + normal.size.cx;
    place.bottom = place.top + normal.size.cy;
  }
  const int height = place.bottom - place.top;
  dpi_ = WindowDpi(parent);
  MakeOwnFont(height, dpi_);

  // A system push button underneath: assistive technology reads it as one, and it brings
  // the tab stop and the Space key. What it would draw and do with the mouse is ours.
  HWND button = CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                place.left, place.top, place.right - place.left, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!button) return false;
  hwnd_ = button;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  systemProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PictureButton::WindowProc)));
  return true;
}

void PictureButton::MakeOwnFont(int height, int dpi) {
  // Half the button's height, within limits that grow with the DPI like the button itself.
  const int size = std::clamp(height / 2, ScaleFrom96(12, dpi), ScaleFrom96(20, dpi));
  ownFont_.reset(CreateFontW(-size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kTextFace));
}

void PictureButton::SetDpi(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  if (!hwnd_) return;
  RECT client = {};
  GetClientRect(hwnd_, &client);
  MakeOwnFont(client.bottom, dpi_);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void PictureButton::SetState(PictureState state) {
  // Set from outside, the mouse has been elsewhere: a move at the old point is real again.
  repeatedMouse_ = -1;
  ShowState(state);
}

void PictureButton::ShowState(PictureState state) {
  if (state == state_) return;
  state_ = state;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void PictureButton::SetHighContrast(bool on) {
  if (on == highContrast_) return;
  highContrast_ = on;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void PictureButton::SetOverlayText(const std::wstring& text) {
  if (text == overlayText_) return;
  overlayText_ = text;
  if (!hwnd_) return;
  // What the user reads on the button is its name for a screen reader too.
  if (!text.empty()) SetWindowTextW(hwnd_, text.c_str());
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK PictureButton::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PictureButton*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  const WNDPROC system = self->systemProc_;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
    self->hwnd_ = nullptr;
    return CallWindowProcW(system, hwnd, message, wParam, lParam);
  }
  return self->OnMessage(message, wParam, lParam);
}

LRESULT PictureButton::System(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcW(systemProc_, hwnd_, message, wParam, lParam);
}

// The system button draws itself on focus, press and enable changes by asking the parent
// (owner drawing), outside WM_PAINT; the picture is painted again instead.
LRESULT PictureButton::SystemThenRepaint(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = System(message, wParam, lParam);
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
  return result;
}

LRESULT PictureButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OnButtonDown(message, lParam);
      return 0;
    // A quick second click is a second press, as on the pictures these buttons replace.
    case WM_LBUTTONDBLCLK:
      OnButtonDown(WM_LBUTTONDOWN, lParam);
      return 0;
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      OnButtonDown(WM_RBUTTONDOWN, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(lParam);
      return 0;
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
      return 0;
    case WM_CAPTURECHANGED:
      // taken away mid-press (a message box, another window): the press is over, no click;
      // like a release, it leaves the picture as it is
      leftHeld_ = false;
      return SystemThenRepaint(message, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT: {
      PaintScope paint(hwnd_);
      Paint(paint.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ENABLE:
      if (!wParam && leftHeld_) {
        leftHeld_ = false;  // disabled mid-press: the press ends without a click
        ReleaseCapture();
      }
      return SystemThenRepaint(message, wParam, lParam);
    case WM_SETTEXT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
    case BM_SETSTATE:
      return SystemThenRepaint(message, wParam, lParam);
    case BM_SETSTYLE:
      // The dialog manager makes a focused push button the default one by its style; this
      // one stays owner-drawn whatever it is asked.
      return SystemThenRepaint(message, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
    case WM_GETDLGCODE: {
      // Enter presses the focused button (the dialog manager would otherwise send it to
      // the window's default command); the default-button codes would restyle it.
      LRESULT code = System(message, wParam, lParam);
      code &= ~static_cast<LRESULT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
      const MSG* asked = reinterpret_cast<const MSG*>(lParam);
      if (asked && (asked->message == WM_KEYDOWN || asked->message == WM_CHAR) && asked->wParam == VK_RETURN) {
        code |= DLGC_WANTMESSAGE;
      }
      return code | DLGC_BUTTON;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        if (IsWindowEnabled(hwnd_)) {
          SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
        }
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\r') return 0;
      break;
    case WM_SIZE:
      // Resized when its window moves to a monitor of another DPI: the text follows.
      MakeOwnFont(HIWORD(lParam), dpi_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return System(message, wParam, lParam);
    case WM_SETFONT:
      chosenFont_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(TextFont());
  }
  return System(message, wParam, lParam);
}

void PictureButton::OnButtonDown(UINT message, LPARAM lParam) {
  repeatedMouse_ = lParam;
  if (message == WM_LBUTTONDOWN) {
    leftHeld_ = true;
    SetCapture(hwnd_);
  }
  ShowState(PictureState::Pressed);
}

void PictureButton::OnMouseMove(LPARAM lParam) {
  // The system repeats the pointer's position after a press, a release or a window appearing;
  // only a real movement changes the picture, so a clicked button keeps its pressed look.
  if (lParam == repeatedMouse_) return;
  repeatedMouse_ = -1;
  // Held after a press, the control sees the moves away from it too; those belong to
  // wherever the pointer is and leave this picture alone.
  if (Inside(lParam)) ShowState(PictureState::Hover);
}

void PictureButton::OnLeftButtonUp(LPARAM lParam) {
  repeatedMouse_ = lParam;
  if (!leftHeld_) return;
  leftHeld_ = false;
  const bool inside = Inside(lParam);
  ReleaseCapture();
  if (!inside) return;
  // The parent may hide or destroy this button while it handles the click: nothing of this
  // object is touched after the message.
  SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
}

bool PictureButton::Inside(LPARAM lParam) const {
  RECT client = {};
  GetClientRect(hwnd_, &client);
  const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&client, point) != FALSE;
}

HFONT PictureButton::TextFont() const {
  if (chosenFont_) return chosenFont_;
  if (ownFont_.get()) return ownFont_.get();
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void PictureButton::Paint(HDC dc) const {
  RECT client = {};
  GetClientRect(hwnd_, &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return;

  // Drawn off screen and copied in one go, so a state change never flickers.
  MemoryDC buffer(dc);
  win32common::gdi::Bitmap canvas(CreateCompatibleBitmap(dc, width, height));
  const bool buffered = buffer && canvas;
  Selection canvasSelection(buffered ? buffer.get() : nullptr, canvas.get());
  HDC target = buffered ? buffer.get() : dc;

  const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
  // A disabled button takes no mouse input, so it shows its normal picture, faded.
  const bool keyPressed = (System(BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;  // Space held
  const PictureState shown = !enabled ? PictureState::Normal : keyPressed ? PictureState::Pressed : state_;
  const Picture& picture = pictures_[StateIndex(shown)];
  if (picture && !highContrast_) {
    MemoryDC source(dc);
    Selection pictureSelection(source.get(), picture.bitmap.get());
    if (picture.size.cx == width && picture.size.cy == height) {
      BitBlt(target, 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
    } else {
      SetStretchBltMode(target, HALFTONE);
      SetBrushOrgEx(target, 0, 0, nullptr);
      StretchBlt(target, 0, 0, width, height, source.get(), 0, 0, picture.size.cx, picture.size.cy, SRCCOPY);
    }
    if (!enabled) FadeToFace(target, client);
    if (!overlayText_.empty()) {
      RECT box = client;
      if (shown == PictureState::Pressed) OffsetRect(&box, 1, 1);
      PaintCentredText(target, box, overlayText_, enabled ? RGB(255, 255, 255) : GetSysColor(COLOR_GRAYTEXT),
                       enabled ? RGB(0, 0, 0) : CLR_INVALID);
    }
  } else {
    PaintPlainFace(target, client, shown);
  }

  // The focus shows only to a keyboard user: the window's cues are hidden after mouse use.
  if (GetFocus() == hwnd_ && !(SendMessageW(GetAncestor(hwnd_, GA_ROOT), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    RECT focus = client;
    InflateRect(&focus, -3, -3);
    SetTextColor(target, RGB(0, 0, 0));
    SetBkColor(target, RGB(255, 255, 255));
    DrawFocusRect(target, &focus);
  }

  if (buffered) BitBlt(dc, 0, 0, width, height, buffer.get(), 0, 0, SRCCOPY);
}

void PictureButton::PaintPlainFace(HDC dc, const RECT& client, PictureState shown) const {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT frame = client;
  DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (shown == PictureState::Pressed ? DFCS_PUSHED : 0));
  RECT box = client;
  if (shown == PictureState::Hover) {
    RECT rim = client;
    InflateRect(&rim, -2, -2);
    FrameRect(dc, &rim, GetSysColorBrush(COLOR_HIGHLIGHT));
    InflateRect(&rim, -1, -1);
    FrameRect(dc, &rim, GetSysColorBrush(COLOR_HIGHLIGHT));
  } else if (shown == PictureState::Pressed) {
    OffsetRect(&box, 1, 1);
  }
  // A label sitting on the button is what the user reads there, so it replaces the text.
  const std::wstring text = overlayText_.empty() ? WindowText(hwnd_) : overlayText_;
  const COLORREF colour = GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  PaintCentredText(dc, box, text, colour, CLR_INVALID);
}

void PictureButton::FadeToFace(HDC dc, const RECT& client) {
  MemoryDC face(dc);
  win32common::gdi::Bitmap pixel(CreateCompatibleBitmap(dc, 1, 1));
  if (!face || !pixel) return;
  Selection selection(face.get(), pixel.get());
  SetPixelV(face.get(), 0, 0, GetSysColor(COLOR_BTNFACE));
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 150, 0};
  GdiAlphaBlend(dc, 0, 0, client.right, client.bottom, face.get(), 0, 0, 1, 1, blend);
}

void PictureButton::PaintCentredText(HDC dc, const RECT& box, const std::wstring& text, COLORREF colour,
                                     COLORREF shadow) const {
  if (text.empty()) return;
  Selection font(dc, TextFont());
  SetBkMode(dc, TRANSPARENT);
  constexpr UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (shadow != CLR_INVALID) {
    RECT shadowBox = box;
    OffsetRect(&shadowBox, 1, 1);
    SetTextColor(dc, shadow);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadowBox, format);
  }
  RECT textBox = box;
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, format);
}

}  // namespace kestrune::win32
