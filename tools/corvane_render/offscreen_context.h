#pragma once
// An OpenGL compatibility context on Mesa's surfaceless EGL platform with a pbuffer to
// draw into: no display, no window system, software rendering when there is no GPU.
#include <string>

namespace corvane_render {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // False with a reason in `error` when no context could be made current.
  bool create(int width, int height, std::string& error);

 private:
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace corvane_render
