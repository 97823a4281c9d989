/*
 * Gives the program's windows a common base that handles their creation, layout, fonts, focus and
 * colours. Positions are kept in twips, 1440 to the inch, and turned into pixels at the window's
 * DPI. CreateForm comes before the functions that add controls, because it sets the window, the
 * DPI and the default font they use. Controls made through AddControl and AddPictureButton are
 * recorded with their twips, and on a DPI change Relayout remakes the fonts and places those
 * controls again. A high contrast flag, read again when the system's settings or colours change,
 * decides between the form's own colours and the system's.
 */
#include "form.h"

#include "accessible_name.h"
#include "high_contrast.h"

#include <commctrl.h>

#include <cmath>

namespace kestrune::win32 {
namespace {

constexpr COLORREF kTitleBandColour = RGB(34, 68, 122);
// By PixelsAt this is 36 pixels at 96 DPI and 54 at 144.
constexpr int kTitleBandTwips = 540;

// The subclass ids of the two hooks.
constexpr UINT_PTR kEditHookId = 1;
constexpr UINT_PTR kMouseHookId = 2;

// Allocated by HookMouseMove and deleted by MouseHookProc with the control's last message. The
// context stays the caller's and has to live as long as the control.
struct MouseHook {
  void (*onMove)(void*);
  void* context;
};

LRESULT CALLBACK EditHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* hooks = reinterpret_cast<EditHooks*>(data);
  switch (message) {
    case WM_CHAR:
      // A refused character is dropped here, before the edit control sees it. The mouse messages
      // below are only reported and still reach the control.
      if (!hooks->OnEditChar(hwnd, static_cast<wchar_t>(wParam))) return 0;
      break;
    case WM_MOUSEMOVE:
      hooks->OnEditMouseMove(hwnd);
      break;
    case WM_LBUTTONDOWN:
      hooks->OnEditClick(hwnd);
      break;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window gets, so the subclass has to come off here.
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

int PixelsAt(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

RECT TwipsRect(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

// Keeps the control from painting over siblings that overlap it and lie above it.
void ClipSiblings(HWND control) {
  SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | WS_CLIPSIBLINGS);
}

// Converts edges, not sizes, so rectangles that touch in twips also touch in pixels. At 96 DPI the
// edges 100 and 200 become 7 and 13, a width of 6, where the width 100 alone would give 7.
RECT PixelRectAt(RECT twips, int dpi) {
  return RECT{PixelsAt(twips.left, dpi), PixelsAt(twips.top, dpi), PixelsAt(twips.right, dpi),
              PixelsAt(twips.bottom, dpi)};
}

Font MakeFont(const wchar_t* face, double points, FontWeight weight, int dpi) {
  LOGFONTW font{};
  // A negative height asks for the character height without the internal leading, which is what a
  // point size means. 9 points give -12 at 96 DPI and -18 at 144.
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
  // The reported length can be larger than the text, so the copied count decides, and the
  // terminator's place is cut off.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

// Leaves equal text alone, which spares the control a needless repaint and flicker.
void SetWindowTextIfChanged(HWND hwnd, std::wstring_view text) {
  if (WindowText(hwnd) != text) SetWindowTextW(hwnd, std::wstring(text).c_str());
}

bool IsChecked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// On an option button the tab stop follows the check, which keeps the group a single stop.
// BM_SETCHECK does not clear the other buttons of the group, so each of those needs its own call.
void SetChecked(HWND button, bool checked) {
  SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
  const LONG_PTR type = style & BS_TYPEMASK;
  if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) return;
  const LONG_PTR wanted = checked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  if (wanted != style) SetWindowLongPtrW(button, GWL_STYLE, wanted);
}

void FillComboBox(HWND combo, const std::vector<std::wstring>& items, int selected) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // The index counts in the order of items, which holds for lists from AddDropDownList because
  // they are not sorted. An index of -1 leaves nothing selected.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int ComboSelection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// Empty when nothing is selected, when the item is empty or when its length cannot be read. The
// buffer has one place more than the length for the terminator that CB_GETLBTEXT writes.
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
  // Starting at -1 searches the whole list. The entire text must match, though not its case;
  // without a match the selection stays as it was.
  const auto index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
  if (index == CB_ERR) return false;
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return true;
}

// The box runs its own message loop until it is closed, so the program's windows go on getting
// timers and other messages during this call.
void ShowMessage(HWND owner, const MessageBoxContent& message) {
  const UINT icon = message.icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONWARNING;
  MessageBoxW(owner, Wide(message.text).c_str(), Wide(message.title).c_str(), MB_OK | icon);
}

// Only the address of hooks is kept, so the object must outlive the edit control.
void HookEdit(HWND edit, EditHooks& hooks) {
  SetWindowSubclass(edit, EditHookProc, kEditHookId, reinterpret_cast<DWORD_PTR>(&hooks));
}

void HookMouseMove(HWND control, void (*onMove)(void*), void* context) {
  SetWindowSubclass(control, MouseHookProc, kMouseHookId, reinterpret_cast<DWORD_PTR>(new MouseHook{onMove, context}));
}

// --- Form ---------------------------------------------------------------------------

Form::~Form() {
  if (hwnd_) {
    // The derived part of the object is already gone here. Clearing the pointer first keeps the
    // messages that DestroyWindow sends from finding this object through the window.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// The class gets no background brush because WM_ERASEBKGND paints the background. Registering a
// name a second time fails without effect, so the first registration and its icon stay.
void Form::RegisterFormClass(const wchar_t* className, HICON icon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = win32common::OwnedWindowProcedure<Form>;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
}

// Looked up at each call because Relayout replaces the font in the slot. A handle kept by a caller
// would be a deleted font after a DPI change.
HFONT ScaledFont::get() const { return slot_ ? slot_->font.get() : nullptr; }

// The width and height are those of the whole window, borders included, not of its client area.
bool Form::CreateForm(const wchar_t* className, std::wstring_view caption, DWORD style, DWORD exStyle, HWND owner,
                      int widthTwips, int heightTwips) {
  highContrast_ = HighContrastOn();
  backgroundBrush_ = Brush(CreateSolidBrush(Background()));
  // Sized at the system's DPI before the window exists; the monitor it opened on may have
  // another, and everything that follows is made at the window's own.
  dpi_ = SystemDpi();
  // The handle is not taken from the result. The object goes along as the creation parameter, and
  // hwnd_ is expected to be set from it during the call, as the next check relies on.
  CreateWindowExW(exStyle, className, std::wstring(caption).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                  Pixels(widthTwips), Pixels(heightTwips), owner, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) return false;
  if (const int dpi = WindowDpi(hwnd_); dpi != dpi_) {
    dpi_ = dpi;
    SetWindowPos(hwnd_, nullptr, 0, 0, Pixels(widthTwips), Pixels(heightTwips),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  font_ = AddFont(SongTi, 9);
  // Focus rectangles stay hidden until the keyboard is used in the window, unless the user
  // asked Windows to show them always.
  BOOL alwaysCues = FALSE;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &alwaysCues, 0);
  hideFocus_ = !alwaysCues;
  SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(alwaysCues ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL),
               0);
  return true;
}

ScaledFont Form::AddFont(const wchar_t* face, double points, FontWeight weight) {
  // Each slot is allocated on its own, so the pointers held by ScaledFont and by the recorded
  // controls stay valid when the vector grows.
  fonts_.push_back(std::make_unique<ScaledFont::Slot>(ScaledFont::Slot{face, points, weight, Font()}));
  ScaledFont::Slot& slot = *fonts_.back();
  slot.font = MakeFont(face, points, weight, dpi_);
  ScaledFont font;
  font.slot_ = &slot;
  return font;
}

// A font that did not come from AddFont, or none, finds no slot. Relayout then still moves the
// control but sends it no new font.
void Form::Track(HWND control, RECT twips, HFONT font) {
  const ScaledFont::Slot* slot = nullptr;
  for (const auto& candidate : fonts_) {
    if (font && candidate->font.get() == font) slot = candidate.get();
  }
  placed_.push_back(Placed{control, twips, slot});
}

void Form::AddPictureButton(PictureButton& button, int id, RECT twips, const std::wstring& pictureFolder,
                            const std::wstring& stem, const std::wstring& text) {
  button.Create(hwnd_, id, PixelRect(twips), pictureFolder, stem, text);
  button.SetDpi(dpi_);
  button.SetHighContrast(highContrast_);
  Track(button.hwnd(), twips);
  // Keeps the button's address, so it must neither move nor go away while the form can still
  // change its DPI or colours.
  pictureButtons_.push_back(&button);
}

// Works from the stored twips, never from the present pixels, so going from 96 to 144 DPI and back
// ends at the same places without rounding adding up.
void Form::Relayout(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  // The old fonts stay alive until no control shows them any more.
  std::vector<Font> retired;
  for (const auto& slot : fonts_) {
    retired.push_back(std::move(slot->font));
    // The slot itself stays and only its font changes, so existing ScaledFont objects give the new
    // one at once.
    slot->font = MakeFont(slot->face, slot->points, slot->weight, dpi_);
  }
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  for (PictureButton* button : pictureButtons_) button->SetDpi(dpi_);
  for (const Placed& placed : placed_) {
    if (placed.font) SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(placed.font->font.get()), FALSE);
    const RECT pixels = PixelRect(placed.twips);
    // A drop-down list's rectangle includes its dropped list; its field takes the height
    // its new font needs. No copied bits: they hold text in the old font, and only the
    // uncovered part would be painted anew.
    SetWindowPos(placed.control, nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
                 pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  }
  // Called when the fonts and recorded controls already fit the new DPI, and before the repaint,
  // so a derived form can measure and place what it manages itself.
  OnDpiChanged();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT Form::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The derived forms never see their window's last message.
  if (message == WM_NCDESTROY) return DefWindowProcW(hwnd_, message, wParam, lParam);
  return HandleMessage(message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DPICHANGED:
      // The rectangle is Windows' suggestion; a message without one (sent by another
      // program) keeps the window's place and scales its size.
      if (const int dpi = HIWORD(wParam); dpi > 0) {
        RECT target{};
        if (lParam) {
          target = *reinterpret_cast<const RECT*>(lParam);
        } else {
          GetWindowRect(hwnd_, &target);
          // A window 800 pixels wide that goes from 96 to 144 DPI becomes 1200 wide. This needs
          // the old dpi_, which Relayout overwrites.
          target.right = target.left + MulDiv(target.right - target.left, dpi, dpi_);
          target.bottom = target.top + MulDiv(target.bottom - target.top, dpi, dpi_);
        }
        Relayout(dpi, target);
      }
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, backgroundBrush_.get());
      // Nonzero says the background is erased, so the system does not do it again.
      return 1;
    }
    // The window keeps its own record of whether focus is shown, as not every system keeps one
    // for windows that are not dialogs.
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
      // The high word tells which cues are meant and the low word whether to set or clear them.
      // The default handling still runs, as it passes the change on to the children.
      if (HIWORD(wParam) & UISF_HIDEFOCUS) {
        if (LOWORD(wParam) == UIS_SET) hideFocus_ = true;
        if (LOWORD(wParam) == UIS_CLEAR) hideFocus_ = false;
      }
      return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_QUERYUISTATE: {
      // The focus bit of the default answer is replaced by the form's own record; the other bits
      // are passed on.
      const LRESULT state = DefWindowProcW(hwnd_, message, wParam, lParam) & ~static_cast<LRESULT>(UISF_HIDEFOCUS);
      return state | (hideFocus_ ? UISF_HIDEFOCUS : 0);
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
      RefreshColours();
      if (message == WM_SYSCOLORCHANGE) {
        // Common controls learn of new colours only from their parent.
        for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
          SendMessageW(child, message, wParam, lParam);
        }
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Remembered so that FocusInside can return to the same control when the window becomes
        // active again.
        if (focus && IsChild(hwnd_, focus)) savedFocus_ = focus;
        return 0;
      }
      if (!HIWORD(wParam)) FocusInside();  // not when minimised
      return 0;
    case WM_SETFOCUS:
      FocusInside();
      return 0;
    case WM_NEXTDLGCTL: {
      // What a dialog does for the dialog manager's Tab and arrow keys.
      HWND target = nullptr;
      // With a nonzero low word wParam is the control itself. Otherwise it is a direction, where
      // nonzero means the previous tab stop.
      if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        HWND focus = GetFocus();
        target = GetNextDlgTabItem(hwnd_, focus && IsChild(hwnd_, focus) ? focus : nullptr, wParam != 0);
      }
      if (target && IsChild(hwnd_, target)) {
        SetFocus(target);
        // Edit controls answer with this flag. Selecting all their text lets typing replace it, as
        // in a dialog.
        if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, Background());
      SetTextColor(dc, GetSysColor(highContrast_ ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
      // The control paints its background with this brush but does not own it, so the form has to
      // keep it alive.
      return reinterpret_cast<LRESULT>(backgroundBrush_.get());
    }
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

void Form::FocusInside() {
  HWND target = savedFocus_;
  // The remembered control may have been destroyed, hidden or disabled in the meantime; then the
  // first tab stop takes the focus.
  if (!target || !IsWindow(target) || !IsChild(hwnd_, target) || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  }
  if (target) SetFocus(target);
}

HWND Form::AddControl(const wchar_t* className, std::wstring_view text, DWORD style, RECT twips, int id, HFONT font) {
  const int left = Pixels(twips.left);
  const int top = Pixels(twips.top);
  HWND control =
      CreateWindowExW(0, className, std::wstring(text).c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, left,
                      top, Pixels(twips.right) - left, Pixels(twips.bottom) - top, hwnd_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  const HFONT shown = font ? font : font_.get();
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
  // Records the font really used, the default one included, so that Relayout can find its slot.
  Track(control, twips, shown);
  return control;
}

// SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
HWND Form::AddLabel(std::wstring_view text, RECT twips, DWORD align, HFONT font, int id) {
  return AddControl(L"STATIC", text, align | SS_NOPREFIX, twips, id, font);
}

HWND Form::AddEdit(RECT twips, int id, int maxLength, DWORD style, HFONT font) {
  HWND edit = AddControl(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | style, twips, id, font);
  // Limits what the user can type or paste, not text set by the program. A limit of 0 or less
  // leaves the system's own.
  if (maxLength > 0) SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
  return edit;
}

HWND Form::AddDropDownList(RECT twips, int id, int listHeightTwips) {
  // A combo box takes its height with the list dropped. A field of 300 twips with a list of 1500
  // is made and recorded as 1800, so Relayout keeps room for the list too.
  twips.bottom += listHeightTwips;
  return AddControl(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, twips, id);
}

HWND Form::AddCheckBox(std::wstring_view text, RECT twips, int id) {
  return AddControl(L"BUTTON", text, BS_AUTOCHECKBOX | WS_TABSTOP, twips, id);
}

HWND Form::AddOptionButton(std::wstring_view text, RECT twips, int id, GroupStart start) {
  // No tab stop until checked: the group is one stop, at its checked button, so the focus
  // never lands on an unchecked one (the system clicks an option button that gets the focus).
  return AddControl(L"BUTTON", text, BS_AUTORADIOBUTTON | (start == GroupStart::Yes ? WS_GROUP : 0), twips, id);
}

// A group runs until the next control that has WS_GROUP, so the first control after the option
// buttons needs it, or the arrow keys would go on into it.
void Form::EndGroup(HWND firstAfter) {
  SetWindowLongPtrW(firstAfter, GWL_STYLE, GetWindowLongPtrW(firstAfter, GWL_STYLE) | WS_GROUP);
}

// Accessibility tools take the static text just before a control as its name, so an invisible
// label of no size is put there. The annotation then gives the same name directly. The label is
// not recorded, as it has no place to scale.
void Form::NameControl(HWND control, std::wstring_view name) {
  HWND label =
      CreateWindowExW(0, L"STATIC", std::wstring(name).c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, hwnd_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), GetModuleHandleW(nullptr), nullptr);
  if (label) {
    HWND before = GetWindow(control, GW_HWNDPREV);
    // Inserting behind the control's predecessor puts the label between the two: A, control
    // becomes A, label, control. A control without a predecessor gets the label at the top.
    SetWindowPos(label, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SetAccessibleName(control, name);
}

// The order of the siblings is also the Tab order. For a, b, c the first stays where it is, b goes
// right behind a and c behind b. A label from NameControl does not move along with its control.
void Form::OrderControls(std::initializer_list<HWND> controls) {
  HWND previous = nullptr;
  for (HWND control : controls) {
    if (previous) SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = control;
  }
}

void Form::ShowInFront() {
  // Only a window that was hidden records where the focus came from; calling this on a visible one
  // keeps the earlier record for Hide.
  if (!IsWindowVisible(hwnd_)) {
    HWND focus = GetFocus();
    focusBeforeShow_ = (focus && GetAncestor(focus, GA_ROOT) != hwnd_) ? focus : nullptr;
    savedFocus_ = nullptr;  // a window opened again starts at its first control
    ShareCueState();
  }
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  // The system may refuse to bring the window to the foreground, so being this thread's active
  // window is enough. A control of this window that already has the focus keeps it.
  if (GetForegroundWindow() == hwnd_ || GetActiveWindow() == hwnd_) {
    HWND focus = GetFocus();
    if (!focus || GetAncestor(focus, GA_ROOT) != hwnd_ || focus == hwnd_) {
      if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) SetFocus(first);
    }
  }
}

namespace {

BOOL CALLBACK TellCueState(HWND child, LPARAM update) {
  SendMessageW(child, WM_UPDATEUISTATE, static_cast<WPARAM>(update), 0);
  return TRUE;
}

}  // namespace

void Form::ShareCueState() {
  // Controls made after the window was told its state start with focus shown; system check
  // and option boxes read their own state, so each is told the window's.
  EnumChildWindows(hwnd_, TellCueState,
                   static_cast<LPARAM>(MAKEWPARAM(hideFocus_ ? UIS_SET : UIS_CLEAR, UISF_HIDEFOCUS)));
}

void Form::Hide() {
  // Read before anything changes, because handing back the focus below makes another window
  // active. If this window was not active, the focus is left where it is.
  const bool hadFocus = GetActiveWindow() == hwnd_;
  HWND back = focusBeforeShow_;
  focusBeforeShow_ = nullptr;
  // The window that had the focus gets it back before this one goes: hiding the active
  // window first would make the system activate some other window in between, and two
  // activations in quick succession can leave windows taking the focus from each other
  // (seen under Wine without a window manager: the program spun in it and its timers stopped).
  if (hadFocus && back && IsWindow(back)) {
    HWND root = GetAncestor(back, GA_ROOT);
    if (root != hwnd_ && IsWindowVisible(root) && !IsIconic(root)) {
      SetForegroundWindow(root);
      SetFocus(back);
    }
  }
  ShowWindow(hwnd_, SW_HIDE);
}

// Frames are painted and are not controls. PaintFrames converts their twips at each paint, so
// Relayout has nothing to do for them.
void Form::AddFrame(std::wstring_view text, RECT twips) { frames_.push_back(Frame{std::wstring(text), twips}); }

void Form::PaintFrames(HDC dc) const {
  Pen line(CreatePen(PS_SOLID, 1, Themed(RGB(150, 166, 190), COLOR_BTNTEXT)));
  Selection pen(dc, line.get());
  // An empty brush leaves the inside of the frame as it was painted before.
  Selection brush(dc, GetStockObject(NULL_BRUSH));
  Selection font(dc, font_.get());
  // The caption's opaque background covers the line behind it, which makes the gap in the frame.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, Background());
  SetTextColor(dc, GetSysColor(highContrast_ ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
  const int corner = ScaleFrom96(6, dpi_);
  for (const Frame& frame : frames_) {
    const RECT pixels = PixelRect(frame.twips);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The top line runs through the middle of the caption: with text 16 pixels high it lies 8
    // below the rectangle's top.
    const int captionMiddle = pixels.top + metrics.tmHeight / 2;
    RoundRect(dc, pixels.left, captionMiddle, pixels.right, pixels.bottom, corner, corner);
    TextOutW(dc, pixels.left + ScaleFrom96(8, dpi_), pixels.top, frame.text.c_str(),
             static_cast<int>(frame.text.size()));
  }
}

// The caption's limits are in pixels, unlike the band's height, which comes from twips. Without
// the ellipsis a caption that is too long is simply clipped at captionRight.
void Form::PaintTitleBand(HDC dc, int width, HFONT font, std::wstring_view caption, int captionLeft, int captionRight,
                          TitleOverflow overflow) const {
  const RECT band{0, 0, width, Pixels(kTitleBandTwips)};
  Brush bandBrush(CreateSolidBrush(Themed(kTitleBandColour, COLOR_HIGHLIGHT)));
  FillRect(dc, &band, bandBrush.get());
  Selection chosen(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Themed(RGB(255, 255, 255), COLOR_HIGHLIGHTTEXT));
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
  // With an empty pen GDI leaves out the last row and column, so one pixel is added to fill the
  // whole rectangle.
  RoundRect(dc, pixels.left, pixels.top, pixels.right + 1, pixels.bottom + 1, cornerSize, cornerSize);
}

void Form::CenterOn(HWND over) {
  RECT area;
  if (over) {
    GetWindowRect(over, &area);
  } else {
    // Without a window to centre on, the primary monitor's work area is used, which leaves out the
    // taskbar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT own;
  GetWindowRect(hwnd_, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // An area from 0 to 1000 and a window 400 wide give 300. A window 1200 wide gives -100 and
  // sticks out equally on both sides.
  const int left = area.left + ((area.right - area.left) - width) / 2;
  const int top = area.top + ((area.bottom - area.top) - height) / 2;
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetBackground(COLORREF colour) {
  // The form's own colour is kept even while high contrast hides it, so it comes back when that
  // ends. Nothing is repainted here.
  background_ = colour;
  backgroundBrush_ = Brush(CreateSolidBrush(Background()));
}

COLORREF Form::Background() const { return Themed(background_, COLOR_BTNFACE); }

COLORREF Form::Themed(COLORREF normal, int systemColour) const {
  return highContrast_ ? GetSysColor(systemColour) : normal;
}

// The flag is read first because the brush, the buttons and OnColoursChanged depend on it. The
// repaint comes last, when they all have the new colours.
void Form::RefreshColours() {
  highContrast_ = HighContrastOn();
  backgroundBrush_ = Brush(CreateSolidBrush(Background()));
  for (PictureButton* button : pictureButtons_) button->SetHighContrast(highContrast_);
  OnColoursChanged();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Form::StartDrag() {
  // The mouse is released first so that the system can take it while it handles the command. The
  // message is sent, not posted, so this returns only when that handling is over.
  ReleaseCapture();
  SendMessageW(hwnd_, WM_SYSCOMMAND, 0xF012, 0);
}

}  // namespace kestrune::win32
