#include "scheduler/win32/form.h"

#include <commctrl.h>

#include <cmath>

namespace kestrune::win32 {
namespace {

int ScreenDpi() {
  const savers::gdi::WindowDC screen(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return dpi > 0 ? dpi : 96;
}

constexpr COLORREF kTitleBandColour = RGB(34, 68, 122);
constexpr int kTitleBandTwips = 540;

// The subclass ids of the two hooks.
constexpr UINT_PTR kEditHookId = 1;
constexpr UINT_PTR kMouseHookId = 2;

struct MouseHook {
  void (*onMove)(void*);
  void* context;
};

LRESULT CALLBACK EditHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* hooks = reinterpret_cast<EditHooks*>(data);
  switch (message) {
    case WM_CHAR:
      if (!hooks->OnEditChar(hwnd, static_cast<wchar_t>(wParam))) return 0;
      break;
    case WM_MOUSEMOVE:
      hooks->OnEditMouseMove(hwnd);
      break;
    case WM_LBUTTONDOWN:
      hooks->OnEditClick(hwnd);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, EditHookProc, kEditHookId);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MouseHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* hook = reinterpret_cast<MouseHook*>(data);
  if (message == WM_MOUSEMOVE) hook->onMove(hook->context);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, MouseHookProc, kMouseHookId);
    delete hook;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
  if (needed > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
  if (needed > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

int Pixels(int twips) {
  static const int dpi = ScreenDpi();
  return MulDiv(twips, dpi, 1440);
}

RECT TwipsRect(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

void ClipSiblings(HWND control) {
  SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | WS_CLIPSIBLINGS);
}

RECT PixelRect(RECT twips) { return RECT{Pixels(twips.left), Pixels(twips.top), Pixels(twips.right), Pixels(twips.bottom)}; }

Font MakeFont(const wchar_t* face, double points, FontWeight weight) {
  static const int dpi = ScreenDpi();
  LOGFONTW font{};
  font.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72.0));
  font.lfWeight = weight == FontWeight::Bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = GB2312_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return Font(CreateFontIndirectW(&font));
}

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void SetWindowTextIfChanged(HWND hwnd, std::wstring_view text) {
  if (WindowText(hwnd) != text) SetWindowTextW(hwnd, std::wstring(text).c_str());
}

bool IsChecked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND button, bool checked) {
  SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FillComboBox(HWND combo, const std::vector<std::wstring>& items, int selected) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int ComboSelection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

std::wstring ComboText(HWND combo) {
  const int index = ComboSelection(combo);
  if (index < 0) return {};
  const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool SelectComboText(HWND combo, std::wstring_view text) {
  const auto index =
      SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
  if (index == CB_ERR) return false;
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return true;
}

void ShowMessage(HWND owner, const MessageBoxContent& message) {
  const UINT icon = message.icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONWARNING;
  MessageBoxW(owner, Wide(message.text).c_str(), Wide(message.title).c_str(), MB_OK | icon);
}

void HookEdit(HWND edit, EditHooks& hooks) {
  SetWindowSubclass(edit, EditHookProc, kEditHookId, reinterpret_cast<DWORD_PTR>(&hooks));
}

void HookMouseMove(HWND control, void (*onMove)(void*), void* context) {
  SetWindowSubclass(control, MouseHookProc, kMouseHookId, reinterpret_cast<DWORD_PTR>(new MouseHook{onMove, context}));
}

// --- Form ---------------------------------------------------------------------------

Form::~Form() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Form::RegisterFormClass(const wchar_t* className, HICON icon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
}

bool Form::CreateForm(const wchar_t* className, std::wstring_view caption, DWORD style, DWORD exStyle, HWND owner,
                      int widthTwips, int heightTwips) {
  font_ = MakeFont(SongTi, 9);
  backgroundBrush_ = Brush(CreateSolidBrush(background_));
  CreateWindowExW(exStyle, className, std::wstring(caption).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                  Pixels(widthTwips), Pixels(heightTwips), owner, nullptr, GetModuleHandleW(nullptr), this);
  return hwnd_ != nullptr;
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    form->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return form->HandleMessage(message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, backgroundBrush_.get());
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, background_);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(backgroundBrush_.get());
    }
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

HWND Form::AddControl(const wchar_t* className, std::wstring_view text, DWORD style, RECT twips, int id, HFONT font) {
  const int left = Pixels(twips.left);
  const int top = Pixels(twips.top);
  HWND control = CreateWindowExW(0, className, std::wstring(text).c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                 left, top, Pixels(twips.right) - left, Pixels(twips.bottom) - top, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : font_.get()), FALSE);
  return control;
}

HWND Form::AddLabel(std::wstring_view text, RECT twips, DWORD align, HFONT font, int id) {
  return AddControl(L"STATIC", text, align | SS_NOPREFIX, twips, id, font);
}

HWND Form::AddEdit(RECT twips, int id, int maxLength, DWORD style, HFONT font) {
  HWND edit = AddControl(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | style, twips, id, font);
  if (maxLength > 0) SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
  return edit;
}

HWND Form::AddDropDownList(RECT twips, int id, int listHeightTwips) {
  twips.bottom += listHeightTwips;
  return AddControl(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, twips, id);
}

HWND Form::AddCheckBox(std::wstring_view text, RECT twips, int id) {
  return AddControl(L"BUTTON", text, BS_AUTOCHECKBOX | WS_TABSTOP, twips, id);
}

HWND Form::AddOptionButton(std::wstring_view text, RECT twips, int id) {
  // Plain radio buttons: each form groups its own, so no WS_GROUP bookkeeping is needed.
  return AddControl(L"BUTTON", text, BS_RADIOBUTTON | WS_TABSTOP, twips, id);
}

void Form::AddFrame(std::wstring_view text, RECT twips) { frames_.push_back(Frame{std::wstring(text), PixelRect(twips)}); }

void Form::PaintFrames(HDC dc) const {
  Pen line(CreatePen(PS_SOLID, 1, RGB(150, 166, 190)));
  Selection pen(dc, line.get());
  Selection brush(dc, GetStockObject(NULL_BRUSH));
  Selection font(dc, font_.get());
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, background_);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (const Frame& frame : frames_) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int captionMiddle = frame.pixels.top + metrics.tmHeight / 2;
    RoundRect(dc, frame.pixels.left, captionMiddle, frame.pixels.right, frame.pixels.bottom, 6, 6);
    TextOutW(dc, frame.pixels.left + 8, frame.pixels.top, frame.text.c_str(), static_cast<int>(frame.text.size()));
  }
}

void PaintTitleBand(HDC dc, int width, HFONT font, std::wstring_view caption, int captionLeft, int captionRight,
                    TitleOverflow overflow) {
  const RECT band{0, 0, width, Pixels(kTitleBandTwips)};
  Brush bandBrush(CreateSolidBrush(kTitleBandColour));
  FillRect(dc, &band, bandBrush.get());
  Selection chosen(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT room{captionLeft, 0, captionRight, band.bottom};
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  if (overflow == TitleOverflow::Ellipsis) format |= DT_END_ELLIPSIS;
  DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &room, format);
}

void FillRoundRect(HDC dc, RECT pixels, COLORREF colour, int cornerSize) {
  Brush fill(CreateSolidBrush(colour));
  Pen none(CreatePen(PS_NULL, 0, 0));
  Selection brush(dc, fill.get());
  Selection pen(dc, none.get());
  RoundRect(dc, pixels.left, pixels.top, pixels.right + 1, pixels.bottom + 1, cornerSize, cornerSize);
}

void Form::CenterOn(HWND over) {
  RECT area;
  if (over) {
    GetWindowRect(over, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT own;
  GetWindowRect(hwnd_, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  const int left = area.left + ((area.right - area.left) - width) / 2;
  const int top = area.top + ((area.bottom - area.top) - height) / 2;
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetBackground(COLORREF colour) {
  background_ = colour;
  backgroundBrush_ = Brush(CreateSolidBrush(colour));
}

void Form::StartDrag() {
  ReleaseCapture();
  SendMessageW(hwnd_, WM_SYSCOMMAND, 0xF012, 0);
}

}  // namespace kestrune::win32
