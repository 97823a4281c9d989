#pragma once
// The frozen desktop on X: the screen image the daemon left with its window (the pixmap named
// by the window's _SCREENSAVER_SCREENSHOT), otherwise what the drawn window shows before the
// first frame (with --root the screen itself), or a plain desktop-coloured picture when there
// is nothing to take (a fresh window of our own). A part the image does not cover stays plain.
#include "rain_scene.h"

#include "hack_window.h"

namespace rain::x11 {

// The colour of a desktop without wallpaper on Windows.
inline constexpr savers::Colour PlainDesktopColour{58, 110, 165};

enum class DesktopPicture { WindowContents, Plain };

class X11Desktop final : public DesktopSource {
 public:
  X11Desktop(const savers::x11::HackWindow& hack, DesktopPicture picture) : hack_(hack), picture_(picture) {}

  // One screen: the window itself, whatever monitors lie under it.
  savers::ScreenGeometry geometry() override { return savers::SingleScreen(hack_.width, hack_.height); }
  std::unique_ptr<savers::Canvas> capture() override;

 private:
  const savers::x11::HackWindow& hack_;
  DesktopPicture picture_;
};

}  // namespace rain::x11
