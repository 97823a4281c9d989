/*
 * Sets up desktop OpenGL drawing without a window, going from display to config, pbuffer surface
 * and context, and making the last two current. A step that fails puts its reason in `error` and
 * returns false at once. Handles stored up to then stay in the members, so the destructor cleans
 * up after a partial setup as well as a full one.
 */
#include "offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace corvane_render {
namespace {

std::string eglFailure(const char* what) {
  // eglGetError also resets the stored error, so it has to be read once, straight after the call
  // that failed.
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
  return text;
}

}  // namespace

bool OffscreenContext::create(int width, int height, std::string& error) {
  // An extension entry point is looked up at run time, and the result must be tested before it is
  // called.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error = "EGL has no eglGetPlatformDisplayEXT";
    return false;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    error = eglFailure("surfaceless display");
    return false;
  }
  // Stored only once eglInitialize has succeeded, so a null display_ tells the destructor there is
  // nothing to release.
  display_ = display;

  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed with no match, hence the test of `count` too. The colour and depth sizes
  // asked for are minimums.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
    error = eglFailure("choosing a pbuffer config");
    return false;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (surface_ == EGL_NO_SURFACE) {
    error = eglFailure("pbuffer");
    return false;
  }
  // A compatibility context: the flock is drawn with the fixed-function pipeline.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = eglFailure("binding desktop OpenGL");
    return false;
  }
  // The bound API decides which kind of context this creates, and EGL starts out with OpenGL ES,
  // so eglBindAPI has to come first.
  context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context_ == EGL_NO_CONTEXT) {
    error = eglFailure("context");
    return false;
  }
  if (!eglMakeCurrent(display, surface_, surface_, context_)) {
    error = eglFailure("making the context current");
    return false;
  }
  return true;
}

OffscreenContext::~OffscreenContext() {
  if (display_ == nullptr) return;
  // EGL puts off destroying a context or surface that is still current, so both are released from
  // the thread first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != nullptr) eglDestroyContext(display_, context_);
  if (surface_ != nullptr) eglDestroySurface(display_, surface_);
  eglTerminate(display_);
}

}  // namespace corvane_render
