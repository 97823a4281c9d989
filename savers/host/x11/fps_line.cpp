/*
 * Draws a frame rate that is worked out anew after each period of at least a second and repeated
 * on the frames in between; it reads 0.0 until the first period ends.
 */
#include "fps_line.h"

#include <cstdio>
#include <cstring>

namespace savers::x11 {

FpsLine::FpsLine(const HackWindow& hack) : hack_(hack) {
  gc_ = XCreateGC(hack.display, hack.window, 0, nullptr);
  font_ = XLoadQueryFont(hack.display, "fixed");
  if (font_) XSetFont(hack.display, gc_, font_->fid);
  XSetForeground(hack.display, gc_, WhitePixel(hack.display, DefaultScreen(hack.display)));
  XSetBackground(hack.display, gc_, BlackPixel(hack.display, DefaultScreen(hack.display)));
}

FpsLine::~FpsLine() {
  if (font_) XFreeFont(hack_.display, font_);
  XFreeGC(hack_.display, gc_);
}

void FpsLine::frameShown(std::int64_t nowMicroseconds) {
  if (periodStart_ < 0) periodStart_ = nowMicroseconds;
  ++frames_;
  const std::int64_t elapsed = nowMicroseconds - periodStart_;
  if (elapsed >= 1'000'000) {
    // Divides by the time that really passed: 30 frames in 1,200,000 microseconds give 25.0.
    rate_ = frames_ * 1e6 / static_cast<double>(elapsed);
    frames_ = 0;
    periodStart_ = nowMicroseconds;
  }
  char text[48];
  std::snprintf(text, sizeof text, " FPS: %.1f ", rate_);
  const int ascent = font_ ? font_->ascent : 10;
  // Y is the baseline, so adding the ascent puts the text's top at 8.
  XDrawImageString(hack_.display, hack_.window, gc_, 8, 8 + ascent, text, static_cast<int>(std::strlen(text)));
}

}  // namespace savers::x11
