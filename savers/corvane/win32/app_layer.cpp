/*
 * Connects application, window and dialog objects to Win32 calls and callbacks. A Window passes
 * itself to CreateWindowExW, learns its handle in WindowAttached, takes its messages through route
 * and ends in windowGone; a Dialog receives its pointer with WM_INITDIALOG and keeps it in the
 * dialog's own storage. The application and its windows meet in the main window: its end posts the
 * quit message that stops runProgram, which works only for a window given to setMainWindow.
 */
#include "app_layer.h"

#include <cwchar>

namespace corvane::win32 {
namespace {

// Set by the one application object's constructor.
Application* g_application = nullptr;

}  // namespace

Application::Application() {
  g_application = this;
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut off; the application name then stays empty.
  if (length == 0 || length >= MAX_PATH) return;
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p; ++p) {
    if (*p == L'\\' || *p == L'/') name = p + 1;
  }
  wcsncpy(applicationName_, name, MAX_PATH - 1);
  // Cuts at the last dot only: a.b.exe becomes a.b.
  if (wchar_t* dot = wcsrchr(applicationName_, L'.')) *dot = L'\0';
}

Application::~Application() {
  if (g_application == this) g_application = nullptr;
}

Application* Application::current() { return g_application; }

int Application::runProgram() {
  if (!initInstance()) return 0;
  MSG message{};
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // GetMessageW returns -1 on an error, which is not zero and would otherwise keep the loop
    // running without a valid message.
    if (got == -1) return 0;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

bool Window::createEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect,
                      HWND parent, UINT id) {
  // Kept on the stack: a failed creation may already have deleted this object.
  const Ownership ownership = ownership_;
  bool attached = false;
  // WindowAttached sets this flag from inside CreateWindowExW, which is how a failure after
  // WM_NCCREATE is told from one before it.
  attachedDuringCreate_ = &attached;
  HWND created = CreateWindowExW(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                 GetModuleHandleW(nullptr), this);
  if (created) {
    // The flag lives in this stack frame, so the pointer must not outlast the call.
    attachedDuringCreate_ = nullptr;
    return true;
  }
  // A window that got as far as WM_NCCREATE has had its WM_NCDESTROY, which deleted an
  // object that goes with its window; one that never started is deleted here.
  if (attached && ownership == Ownership::DeleteWithWindow) return false;
  attachedDuringCreate_ = nullptr;
  if (!attached && ownership == Ownership::DeleteWithWindow) delete this;
  return false;
}

void Window::WindowAttached(HWND window) {
  hwnd_ = window;
  if (attachedDuringCreate_) *attachedDuringCreate_ = true;
}

LRESULT Window::route(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may send messages to its own window; each sees its own.
  if (message == WM_ENABLE && wParam && staysDisabled()) {
    // This sends a second WM_ENABLE with wParam zero, which the test above lets through to normal
    // handling, so the two do not loop.
    EnableWindow(hwnd_, FALSE);
    return 0;
  }
  // A nested message overwrites current_; putting the outer one back lets a handler call
  // defaultProcessing correctly even after it has sent something.
  const CurrentMessage outer = current_;
  current_ = {message, wParam, lParam};
  LRESULT result = 0;
  if (!onMessage(message, wParam, lParam, result)) result = defaultProcessing();
  current_ = outer;
  return result;
}

void Window::windowGone() {
  hwnd_ = nullptr;
  // The message loop ends with the main window.
  if (Application* app = Application::current(); app && app->mainWindow() == this) {
    app->setMainWindow(nullptr);
    PostQuitMessage(0);
  }
  // Stays last, since no member may be touched once the object is gone.
  if (ownership_ == Ownership::DeleteWithWindow) delete this;
}

bool Window::onMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT Window::defaultProcessing() {
  return DefWindowProcW(hwnd_, current_.message, current_.wParam, current_.lParam);
}

INT_PTR Dialog::doModal() {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent_, dialogProcedure,
                         reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK Dialog::dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    self->hwnd_ = dialog;
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  }
  // Messages that arrive before WM_INITDIALOG find no pointer stored and go to default processing.
  if (!self) return FALSE;
  if (message == WM_ENABLE && wParam && self->staysDisabled()) {
    EnableWindow(dialog, FALSE);
    return TRUE;
  }
  if (message == WM_INITDIALOG) return self->onInitDialog() ? TRUE : FALSE;
  const bool handled = self->onMessage(message, wParam, lParam);
  // Cleared after onMessage, so a handler of this last message still has the handle.
  if (message == WM_NCDESTROY) self->hwnd_ = nullptr;
  return handled ? TRUE : FALSE;
}

bool Dialog::onInitDialog() { return true; }

bool Dialog::onMessage(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return false;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Menu choices carry the same zero code as BN_CLICKED, so they pass here too; accelerators carry
  // 1 and do not.
  if (code != BN_CLICKED) return false;
  if (id == IDOK) {
    onOK();
    return true;
  }
  if (id == IDCANCEL) {
    onCancel();
    return true;
  }
  return onCommand(id);
}

void Dialog::centreWindow() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT centreOn = area;
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &centreOn);
  RECT own{};
  GetWindowRect(hwnd_, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // With no owner and a work area from 0 to 1920, a dialog 400 wide starts at 960 - 200 = 760.
  int left = (centreOn.left + centreOn.right) / 2 - width / 2;
  int top = (centreOn.top + centreOn.bottom) / 2 - height / 2;
  // Kept inside the work area, its top left corner first.
  if (left + width > area.right) left = area.right - width;
  if (top + height > area.bottom) top = area.bottom - height;
  if (left < area.left) left = area.left;
  if (top < area.top) top = area.top;
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace corvane::win32
