#pragma once
// An OpenGL context on the hack's window through GLX. A window of our own is made with a
// double-buffered visual; another client's window (the root, the daemon's) keeps its visual,
// and is drawn single-buffered when that visual has no back buffer.
#include <GL/glx.h>

#include <string>

#include "hack_window.h"

namespace corvane::x11 {

// The visual for a window of our own; null when the display offers no suitable one. Free with XFree.
XVisualInfo* ChooseOwnVisual(Display* display);

class GlxSurface {
 public:
  // Makes a context current on the window; `ready()` tells whether that worked.
  GlxSurface(const savers::x11::HackWindow& hack, std::string& error);
  ~GlxSurface();
  GlxSurface(const GlxSurface&) = delete;
  GlxSurface& operator=(const GlxSurface&) = delete;

  bool ready() const { return context_ != nullptr; }
  // Shows the frame just drawn.
  void present();

 private:
  const savers::x11::HackWindow& hack_;
  GLXContext context_ = nullptr;
  bool doubleBuffered_ = false;
};

}  // namespace corvane::x11
