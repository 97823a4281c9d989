/*
 * Puts an OpenGL context on an X window. ChooseOwnVisual serves before a window exists; GlxSurface
 * starts from a finished window and looks up the visual it already has. A failed constructor fills
 * in the error text and leaves the context null, so the caller must check the surface before
 * presenting.
 */
#include "glx_surface.h"

namespace corvane::x11 {

// Null when no visual fits; otherwise the caller frees the result with XFree.
XVisualInfo* ChooseOwnVisual(Display* display) {
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
                      8,        GLX_DEPTH_SIZE,   16,           None};
  return glXChooseVisual(display, DefaultScreen(display), attributes);
}

GlxSurface::GlxSurface(const savers::x11::HackWindow& hack, std::string& error) : hack_(hack) {
  int errorBase = 0, eventBase = 0;
  if (!glXQueryExtension(hack.display, &errorBase, &eventBase)) {
    error = "the display has no GLX";
    return;
  }
  XVisualInfo wanted{};
  wanted.visualid = XVisualIDFromVisual(hack.visual);
  wanted.screen = DefaultScreen(hack.display);
  int count = 0;
  XVisualInfo* visual = XGetVisualInfo(hack.display, VisualIDMask | VisualScreenMask, &wanted, &count);
  if (!visual) {
    error = "the window's visual is unknown";
    return;
  }
  int usesGl = 0, doubleBuffer = 0;
  glXGetConfig(hack.display, visual, GLX_USE_GL, &usesGl);
  glXGetConfig(hack.display, visual, GLX_DOUBLEBUFFER, &doubleBuffer);
  if (usesGl) context_ = glXCreateContext(hack.display, visual, nullptr, True);
  XFree(visual);
  if (!context_) {
    error = "no OpenGL context for the window's visual";
    return;
  }
  doubleBuffered_ = doubleBuffer != 0;
  // On failure the context is destroyed and nulled here, so the destructor returns early instead
  // of destroying it twice.
  if (!glXMakeCurrent(hack.display, hack.window, context_)) {
    glXDestroyContext(hack.display, context_);
    context_ = nullptr;
    error = "cannot draw with OpenGL on the window";
  }
}

GlxSurface::~GlxSurface() {
  if (!context_) return;
  // Released first, because GLX puts off destroying a context while it is current.
  glXMakeCurrent(hack_.display, None, nullptr);
  glXDestroyContext(hack_.display, context_);
}

void GlxSurface::present() {
  if (doubleBuffered_) {
    glXSwapBuffers(hack_.display, hack_.window);
  } else {
    // With a single buffer there is nothing to swap, so this waits until the drawing is complete.
    glFinish();
  }
}

}  // namespace corvane::x11
