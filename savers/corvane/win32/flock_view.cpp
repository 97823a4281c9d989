#include "flock_view.h"

#include <GL/gl.h>

#include <cstdio>
#include <new>

#include "core/ribbon_image.h"
#include "gl/flock_gl.h"
#include "resource_ids.h"

namespace corvane::win32 {
namespace {

constexpr wchar_t ViewClassName[] = L"CorvaneFlockView";
constexpr UINT_PTR FrameTimer = 100;
constexpr ULONGLONG LoadReportInterval = 10000;  // ms

bool registerViewClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, ViewClassName, &existing)) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(instance, MAKEINTRESOURCEW(IDC_BLANK_CURSOR));
  windowClass.lpszClassName = ViewClassName;
  return RegisterClassExW(&windowClass) != 0;
}

// Bitmap 131 as the texture wants it: 24-bit blue-green-red, bottom row first, right after
// the bitmap information header. Empty when the resource cannot be read; the ribbons are
// then drawn untextured.
RibbonImage loadRibbonBitmap(HINSTANCE instance) {
  RibbonImage image;
  HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_RIBBON));
  if (!bitmap) return image;
  BITMAP described{};
  const bool measured = GetObjectW(bitmap, sizeof described, &described) != 0;
  DeleteObject(bitmap);
  if (!measured || described.bmWidth <= 0 || described.bmHeight <= 0) return image;

  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDB_RIBBON), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const auto* bytes = static_cast<const std::uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  const DWORD size = found ? SizeofResource(instance, found) : 0;
  if (!bytes || size < sizeof(BITMAPINFOHEADER)) return image;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
  const std::size_t rowBytes = (static_cast<std::size_t>(described.bmWidth) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(described.bmHeight);
  if (header->biSize > size || size - header->biSize < pixelBytes) return image;
  image.width = described.bmWidth;
  image.height = described.bmHeight;
  image.bgr.assign(bytes + header->biSize, bytes + header->biSize + pixelBytes);
  return image;
}

}  // namespace

const MessageEntry<FlockView> FlockView::messageMap[] = {
    {WM_CREATE, &FlockView::onCreate}, {WM_TIMER, &FlockView::onTimer},     {WM_SIZE, &FlockView::onSize},
    {WM_PAINT, &FlockView::onPaint},   {WM_KEYDOWN, &FlockView::onKeyDown}, {WM_DESTROY, &FlockView::onDestroy},
};

FlockView::FlockView() : Window(Ownership::DeleteWithWindow) {}

FlockView::~FlockView() = default;

bool FlockView::createView(DWORD exStyle, DWORD style, const RECT& rect, HWND parent) {
  registerViewClass(GetModuleHandleW(nullptr), classProcedure());
  return createEx(exStyle, ViewClassName, L"", style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, 0);
}

bool FlockView::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return dispatchMessage<FlockView>(*this, messageMap, message, wParam, lParam, result) ||
         Window::onMessage(message, wParam, lParam, result);
}

LRESULT FlockView::onCreate(WPARAM, LPARAM) {
  if (defaultProcessing() == -1) return -1;
  setUpContext();
  createScene();
  reportStart_ = GetTickCount64();
  SetTimer(hwnd_, FrameTimer, 1, nullptr);
  return 0;
}

void FlockView::setUpContext() {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;  // 40
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 32;
  format.cRedBits = 8;
  format.cRedShift = 16;
  format.cGreenBits = 8;
  format.cGreenShift = 8;
  format.cBlueBits = 8;
  format.cBlueShift = 0;
  format.cDepthBits = 32;
  format.iLayerType = PFD_MAIN_PLANE;
  // No result is tested: without a context the window stays black and still closes as usual.
  deviceContext_ = GetDC(hwnd_);
  const int chosen = ChoosePixelFormat(deviceContext_, &format);
  SetPixelFormat(deviceContext_, chosen, &format);
  DescribePixelFormat(deviceContext_, chosen, sizeof format, &format);
  context_ = wglCreateContext(deviceContext_);
  wglMakeCurrent(deviceContext_, context_);
}

void FlockView::createScene() {
  setUpFlockView();
  uploadRibbonTexture(loadRibbonBitmap(GetModuleHandleW(nullptr)));
  try {
    scene_ = std::make_unique<FlockScene>();
    drawing_ = std::make_unique<FlockDrawing>();
    initialiseScene(*scene_, clock_);
  } catch (const std::bad_alloc&) {
    // Without room for the trails there is no flock: the window stays black and closes as
    // any other.
    scene_.reset();
    drawing_.reset();
  }
}

void FlockView::renderFrame(Presentation presentation) {
  if (!scene_) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    frameStep(*scene_, clock_, *drawing_);
  }
  if (presentation == Presentation::Shown) SwapBuffers(deviceContext_);
}

LRESULT FlockView::onTimer(WPARAM wParam, LPARAM) {
  if (wParam != FrameTimer) return defaultProcessing();
  wglMakeCurrent(deviceContext_, context_);
  renderFrame(Presentation::Shown);
  wglMakeCurrent(nullptr, nullptr);
  reportLoad();
  return 0;
}

// Every ten seconds one line for a debugger: the frame rate and what the load control has
// kept. Nothing is shown to the user.
void FlockView::reportLoad() {
  ++framesSinceReport_;
  const ULONGLONG now = GetTickCount64();
  if (now - reportStart_ < LoadReportInterval) return;
  if (scene_) {
    char line[128];
    std::snprintf(line, sizeof line, "corvane: %.1f frames/s, %d birds, trail %d, smoothed interval %.3f s\n",
                  framesSinceReport_ * 1000.0 / static_cast<double>(now - reportStart_), scene_->activeBirds,
                  scene_->members[0].trailLength, static_cast<double>(scene_->smoothDt));
    OutputDebugStringA(line);
  }
  reportStart_ = now;
  framesSinceReport_ = 0;
}

LRESULT FlockView::onSize(WPARAM, LPARAM lParam) {
  defaultProcessing();
  wglMakeCurrent(deviceContext_, context_);
  glViewport(0, 0, LOWORD(lParam), HIWORD(lParam));
  // The resize advances the flock by a frame that is not shown; the next tick shows one.
  renderFrame(Presentation::Unshown);
  wglMakeCurrent(nullptr, nullptr);
  return 0;
}

LRESULT FlockView::onPaint(WPARAM, LPARAM) { return defaultProcessing(); }

LRESULT FlockView::onKeyDown(WPARAM, LPARAM) { return defaultProcessing(); }

LRESULT FlockView::onDestroy(WPARAM, LPARAM) {
  KillTimer(hwnd_, FrameTimer);
  // The process ends soon after; the context and the device context go back now all the
  // same, so a preview's parent is not left holding them.
  wglMakeCurrent(nullptr, nullptr);
  if (context_) wglDeleteContext(context_);
  context_ = nullptr;
  if (deviceContext_) ReleaseDC(hwnd_, deviceContext_);
  deviceContext_ = nullptr;
  return defaultProcessing();
}

}  // namespace corvane::win32
