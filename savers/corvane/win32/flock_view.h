#pragma once
// The window that shows the flock: it owns an OpenGL context on its device context and
// the scene, and draws one frame per tick of timer 100. The preview child and the debug
// window are FlockViews; the full-screen window is a SaverWindow built on one.
#include <memory>

#include "app_layer.h"
#include "core/flock_drawing.h"
#include "core/flock_scene.h"
#include "windows_clock.h"

namespace corvane::win32 {

class FlockView : public Window {
 public:
  FlockView();  // deletes itself once its window is gone
  ~FlockView() override;

  // Registers the window class once per process and creates the window; the style gets
  // WS_CLIPSIBLINGS | WS_CLIPCHILDREN. On failure the object is gone.
  bool createView(DWORD exStyle, DWORD style, const RECT& rect, HWND parent);

 protected:
  bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  LRESULT onCreate(WPARAM wParam, LPARAM lParam);
  LRESULT onTimer(WPARAM wParam, LPARAM lParam);
  LRESULT onSize(WPARAM wParam, LPARAM lParam);
  LRESULT onPaint(WPARAM wParam, LPARAM lParam);
  LRESULT onKeyDown(WPARAM wParam, LPARAM lParam);
  LRESULT onDestroy(WPARAM wParam, LPARAM lParam);

 private:
  enum class Presentation { Shown, Unshown };

  void setUpContext();
  void createScene();
  void renderFrame(Presentation presentation);
  void reportLoad();

  HGLRC context_ = nullptr;
  HDC deviceContext_ = nullptr;
  std::unique_ptr<FlockScene> scene_;
  std::unique_ptr<FlockDrawing> drawing_;
  WindowsFlockClock clock_;
  // For the load figures on the debugger output.
  ULONGLONG reportStart_ = 0;
  int framesSinceReport_ = 0;

  static const MessageEntry<FlockView> messageMap[];
};

}  // namespace corvane::win32
