#pragma once
// The small form layer of the scheduler's windows: positions in twips turned into pixels at
// each window's own DPI (laid out again when Windows moves it to a monitor of another
// scale), one window class per form with `this` carried through lpCreateParams, and the
// plain controls (labels, text boxes, drop-down lists, check and option boxes, frames) made
// with the wide functions so Chinese text shows whatever the code page.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "gdi_handles.h"
#include "picture_button.h"
#include "utf16.h"
#include "window_dpi.h"
#include "window_procedure.h"

namespace kestrune::win32 {

using win32common::Utf8;
using win32common::Wide;

// Twips (1/1440 inch) as pixels at `dpi`.
int PixelsAt(int twips, int dpi);
RECT TwipsRect(int left, int top, int width, int height);
RECT PixelRectAt(RECT twips, int dpi);
// Keeps a control from drawing over siblings that lie on top of it (the add dialog's calendar).
void ClipSiblings(HWND control);

// The GDI owners shared with the savers: each deletes or deselects what it holds at scope end.
using win32common::gdi::Brush;
using win32common::gdi::Font;
using win32common::gdi::Pen;
using win32common::gdi::Selection;

enum class FontWeight { Normal, Bold };

// points may be fractional (the warning's 26.25 pt), as the form designer stored them.
Font MakeFont(const wchar_t* face, double points, FontWeight weight, int dpi);

inline constexpr wchar_t SongTi[] = L"宋体";
inline constexpr wchar_t KaiTi[] = L"楷体_GB2312";

// What the title band does with a caption wider than the room it has.
enum class TitleOverflow { Clip, Ellipsis };

// A rounded rectangle filled with `colour` and no outline; `pixels` includes its right and
// bottom edges, which RoundRect alone would leave out.
void FillRoundRect(HDC dc, RECT pixels, COLORREF colour, int cornerSize);

std::wstring WindowText(HWND hwnd);
void SetWindowTextIfChanged(HWND hwnd, std::wstring_view text);
bool IsChecked(HWND button);
// An option button that is checked is also its group's tab stop; the others are reached
// with the arrow keys.
void SetChecked(HWND button, bool checked);

// Fills a drop-down list and selects `selected` (-1: none).
void FillComboBox(HWND combo, const std::vector<std::wstring>& items, int selected);
int ComboSelection(HWND combo);
// The selected item's text, empty when none is selected.
std::wstring ComboText(HWND combo);
// Selects the item with exactly this text; false (selection unchanged) when there is none.
bool SelectComboText(HWND combo, std::wstring_view text);

// A modal message box with the scheduler's texts and icon.
void ShowMessage(HWND owner, const MessageBoxContent& message);

// Calls `onChar` for keys typed into an edit control; returning false drops the key.
// Also reports mouse movement and left clicks in the control.
class EditHooks {
 public:
  virtual ~EditHooks() = default;
  virtual bool OnEditChar(HWND /*edit*/, wchar_t /*key*/) { return true; }
  virtual void OnEditMouseMove(HWND /*edit*/) {}
  virtual void OnEditClick(HWND /*edit*/) {}
};
void HookEdit(HWND edit, EditHooks& hooks);

// Reports mouse movement over any control (e.g. the task table).
void HookMouseMove(HWND control, void (*onMove)(void* context), void* context);

// A font of a form, made again at the form's DPI whenever that changes; get() is the font
// for the present DPI (its handle changes with it).
class ScaledFont {
 public:
  HFONT get() const;

 private:
  friend class Form;
  struct Slot {
    const wchar_t* face;
    double points;
    FontWeight weight;
    Font font;
  };
  const Slot* slot_ = nullptr;
};

// A top-level window of its own class. Derived forms handle messages in HandleMessage and
// leave the rest to DefWindowProc through Form::HandleMessage.
class Form {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  HWND hwnd() const { return hwnd_; }

  // A form that paints its own background.
  static void RegisterFormClass(const wchar_t* className, HICON icon);

 protected:
  // Size in twips is the outer size of the window, as the designer gives it.
  bool CreateForm(const wchar_t* className, std::wstring_view caption, DWORD style, DWORD exStyle, HWND owner,
                  int widthTwips, int heightTwips);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  int Dpi() const { return dpi_; }
  // Twips as pixels at the form's DPI.
  int Pixels(int twips) const { return PixelsAt(twips, dpi_); }
  RECT PixelRect(RECT twips) const { return PixelRectAt(twips, dpi_); }

  // A font that follows the form's DPI, as do the controls given it through the Add functions.
  ScaledFont AddFont(const wchar_t* face, double points, FontWeight weight = FontWeight::Normal);
  // A control made elsewhere, placed at `twips` now and after each DPI change; `font` (one of
  // the form's, or null for none) is set on it again after a change.
  void Track(HWND control, RECT twips, HFONT font = nullptr);
  // A picture button at a position given in twips.
  void AddPictureButton(PictureButton& button, int id, RECT twips, const std::wstring& pictureFolder,
                        const std::wstring& stem, const std::wstring& text);
  // What a form lays out beyond its tracked controls after a DPI change (list columns, a
  // calendar's size). The controls, fonts and window are in place when it is called.
  virtual void OnDpiChanged() {}

  // The dark band across the top of the main window and the dialogs, with the caption in
  // white between `captionLeft` and `captionRight` (pixels). Leaves the DC's text transparent
  // and white, as each window's painting that follows expects nothing else of it.
  void PaintTitleBand(HDC dc, int width, HFONT font, std::wstring_view caption, int captionLeft, int captionRight,
                      TitleOverflow overflow) const;

  // A child control at a position given in twips, with the form's font.
  HWND AddControl(const wchar_t* className, std::wstring_view text, DWORD style, RECT twips, int id,
                  HFONT font = nullptr);
  HWND AddLabel(std::wstring_view text, RECT twips, DWORD align = SS_LEFT, HFONT font = nullptr, int id = -1);
  HWND AddEdit(RECT twips, int id, int maxLength, DWORD style = 0, HFONT font = nullptr);
  // listHeightTwips: the height of the dropped list, added to the field's own height.
  HWND AddDropDownList(RECT twips, int id, int listHeightTwips = 1800);
  HWND AddCheckBox(std::wstring_view text, RECT twips, int id);
  // The first button of a group starts it; the control that follows the group's last button
  // must then be marked with EndGroup, so the arrows stay within the group.
  enum class GroupStart { No, Yes };
  HWND AddOptionButton(std::wstring_view text, RECT twips, int id, GroupStart start = GroupStart::No);
  static void EndGroup(HWND firstAfter);
  // The name a screen reader speaks for a field or list, where the label before it would
  // not say what it holds (or two would read the same): a hidden label placed just before
  // the control, which assistive technology reads as its label, and the system's name
  // annotation where it has one.
  void NameControl(HWND control, std::wstring_view name);
  // Tab order is the order of the child windows; each control of the list is placed after
  // the one before it (the first stays where it is).
  static void OrderControls(std::initializer_list<HWND> controls);
  // A frame around a group of controls, drawn by PaintFrames on the form's background (a
  // frame control would hide the controls it encloses behind itself).
  void AddFrame(std::wstring_view text, RECT twips);
  void PaintFrames(HDC dc) const;

  // Centres the window on `over` (the screen when null).
  void CenterOn(HWND over);

  // The colour behind labels, check boxes and option buttons (the button face in high contrast).
  void SetBackground(COLORREF colour);
  COLORREF Background() const;

  // In a high-contrast theme everything is drawn in the system's colours: `normal` is this
  // window's own colour, `systemColour` (COLOR_...) what stands for it in the theme.
  bool HighContrast() const { return highContrast_; }
  COLORREF Themed(COLORREF normal, int systemColour) const;
  // A theme switched while the program runs: what is drawn beyond the form's own parts.
  virtual void OnColoursChanged() {}
  HFONT FormFont() const { return font_.get(); }

  // The mouse pressed on the form's background lets the system move the window.
  void StartDrag();

  // Shows the window in front with the focus on its first control, and remembers the
  // window and control that had the focus so that Hide can give it back.
  void ShowInFront();
  void Hide();
  // Tells every control whether focus rectangles are shown in this window now.
  void ShareCueState();

 private:
  friend LRESULT CALLBACK win32common::OwnedWindowProcedure<Form>(HWND, UINT, WPARAM, LPARAM);
  void WindowAttached(HWND hwnd) { hwnd_ = hwnd; }
  LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void WindowDetached() { hwnd_ = nullptr; }
  // Gives the focus to the control that had it last, or to the first one.
  void FocusInside();
  // Reads the theme again and repaints everything.
  void RefreshColours();
  // Windows' WM_DPICHANGED: the new DPI and the window rectangle it suggests for it.
  void Relayout(int dpi, const RECT& suggested);

  struct Frame {
    std::wstring text;
    RECT twips;
  };
  struct Placed {
    HWND control;
    RECT twips;
    const ScaledFont::Slot* font;
  };

  HWND hwnd_ = nullptr;
  int dpi_ = DefaultDpi;
  std::vector<Frame> frames_;
  std::vector<Placed> placed_;
  std::vector<PictureButton*> pictureButtons_;  // members of the derived form, alive as long
  // Each slot keeps its address for the ScaledFonts that point to it.
  std::vector<std::unique_ptr<ScaledFont::Slot>> fonts_;
  ScaledFont font_;
  // The control that had the focus when the window was last left, given it again when the
  // window is activated (a plain window would take the focus itself).
  HWND savedFocus_ = nullptr;
  HWND focusBeforeShow_ = nullptr;
  COLORREF background_ = RGB(236, 240, 246);
  bool highContrast_ = false;
  bool hideFocus_ = true;
  Brush backgroundBrush_;
};

}  // namespace kestrune::win32
