#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "picture_file.h"

namespace kestrune::win32 {

// The three pictures of a button: "<stem>n.jpg", "<stem>m.jpg", "<stem>d.jpg".
enum class PictureState { Normal, Hover, Pressed };

// A push button (a system BUTTON, owner-drawn) that shows the picture of its state from the
// program's button folder. For the keyboard and assistive technology it is a plain push
// button: a tab stop, Space or Enter presses it, and its name is its window text. A focus
// rectangle shows while it has the focus, unless the window's cues hide it (mouse use).
// - Any mouse button pressed on it shows Pressed.
// - Mouse movement over it shows Hover, also while a button is held after a press on it.
//   Only a move to a new point counts: the system repeats the pointer's position after a
//   press or release, and a clicked button keeps its pressed look until the mouse moves.
// - Nothing else changes the picture: neither a release nor the pointer leaving the control
//   or moving elsewhere while a button is held. The owning window puts its buttons back to
//   Normal (SetState) when the mouse moves over its background.
// - Releasing the left button over it after pressing it there sends
//   WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), hwnd) to the parent; a release away from it, a
//   press taken away (lost capture, disabled) and the other buttons send nothing.
// - A picture that is missing or unreadable is drawn as a plain button face with the text.
// - Overlay text, when set, is drawn centred over the picture (a label sitting on a button);
//   on a plain face it takes the place of the text.
// - The text is the window text (WM_SETTEXT changes it); WM_SETFONT sets the font of the
//   text and the overlay.
// - A disabled button (EnableWindow) shows its normal picture faded towards the button face.
class PictureButton {
 public:
  PictureButton() = default;
  PictureButton(const PictureButton&) = delete;
  PictureButton& operator=(const PictureButton&) = delete;
  ~PictureButton();

  // bounds are client pixels of the parent; empty bounds (no width or no height) take the
  // size of the normal picture at bounds' top left. pictureFolder ends without a separator
  // (e.g. "<program folder>\res\button"). The pictures are read here, once.
  bool Create(HWND parent, int id, const RECT& bounds, const std::wstring& pictureFolder, const std::wstring& stem,
              const std::wstring& text);

  void SetState(PictureState state);  // repaints only when the state changes
  PictureState state() const { return state_; }
  void SetOverlayText(const std::wstring& text);
  // In a high-contrast theme the pictures are left out: a system-coloured button with the text.
  void SetHighContrast(bool on);
  // The DPI its own text font is made for (its parent's at creation); a window moved to a
  // monitor of another scale sets it before resizing the button.
  void SetDpi(int dpi);
  HWND hwnd() const { return hwnd_; }

 private:
  class Font {
   public:
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() { reset(HFONT{}); }
    HFONT get() const { return font_; }
    void reset(HFONT font) {
      if (font_) DeleteObject(font_);
      font_ = font;
    }

   private:
    HFONT font_ = nullptr;
  };

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT System(UINT message, WPARAM wParam, LPARAM lParam) const;
  LRESULT SystemThenRepaint(UINT message, WPARAM wParam, LPARAM lParam);
  void OnButtonDown(UINT message, LPARAM lParam);
  void OnMouseMove(LPARAM lParam);
  void OnLeftButtonUp(LPARAM lParam);
  void ShowState(PictureState state);
  void Paint(HDC dc) const;
  void PaintPlainFace(HDC dc, const RECT& client, PictureState shown) const;
  static void FadeToFace(HDC dc, const RECT& client);
  void PaintCentredText(HDC dc, const RECT& box, const std::wstring& text, COLORREF colour, COLORREF shadow) const;
  HFONT TextFont() const;
  void MakeOwnFont(int height, int dpi);
  bool Inside(LPARAM lParam) const;

  HWND hwnd_ = nullptr;
  WNDPROC systemProc_ = DefWindowProcW;  // the system button's, under ours
  int id_ = 0;
  PictureState state_ = PictureState::Normal;
  std::array<Picture, 3> pictures_;  // by PictureState
  std::wstring overlayText_;
  Font ownFont_;
  HFONT chosenFont_ = nullptr;  // from WM_SETFONT; the parent owns it
  bool leftHeld_ = false;
  LPARAM repeatedMouse_ = -1;  // where a mouse move would only repeat a press or release
  int dpi_ = 96;
  bool highContrast_ = false;
};

}  // namespace kestrune::win32
