#pragma once

#include <windows.h>

#include <string>

namespace kestrune::win32 {

// The three pictures of a button: "<stem>n.jpg", "<stem>m.jpg", "<stem>d.jpg".
enum class PictureState { Normal, Hover, Pressed };

// A child control that shows the picture of its state from the program's button folder.
// - Any mouse button pressed on it shows Pressed; mouse movement over it shows Hover.
// - Releasing the left button over it after pressing it there sends
//   WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), hwnd) to the parent. The release itself does not
//   change the picture: the owning window puts its buttons back to Normal when the mouse moves
//   over its background.
// - A picture that is missing or unreadable is drawn as a plain button face with the text.
// - Overlay text, when set, is drawn centred over the picture (a label sitting on a button).
class PictureButton {
 public:
  PictureButton() = default;
  PictureButton(const PictureButton&) = delete;
  PictureButton& operator=(const PictureButton&) = delete;
  ~PictureButton();

  // bounds are client pixels of the parent. pictureFolder ends without a separator
  // (e.g. "<program folder>\res\button").
  bool Create(HWND parent, int id, const RECT& bounds, const std::wstring& pictureFolder,
              const std::wstring& stem, const std::wstring& text);

  void SetState(PictureState state);  // repaints only when the state changes
  PictureState state() const { return state_; }
  void SetOverlayText(const std::wstring& text);
  HWND hwnd() const { return hwnd_; }

 private:
  // implementation details are the picture-button author's (bitmaps per state, fonts, ...)
  HWND hwnd_ = nullptr;
  PictureState state_ = PictureState::Normal;
};

}  // namespace kestrune::win32
