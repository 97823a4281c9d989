#pragma once
// A small application, window and dialog layer with message maps: the application object
// owns the main window and the message loop; a window or dialog class lists the messages
// it handles in a table of member functions, searched before its base class's table.
#include <windows.h>

#include <span>

#include "window_procedure.h"

namespace corvane::win32 {

class WindowBase {
 public:
  WindowBase() = default;
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;
  virtual ~WindowBase() = default;

  HWND handle() const { return hwnd_; }

  // While set, the window turns itself off again whenever something enables it.
  void setStaysDisabled(bool stays) { staysDisabled_ = stays; }
  bool staysDisabled() const { return staysDisabled_; }

 protected:
  HWND hwnd_ = nullptr;

 private:
  bool staysDisabled_ = false;
};

// The one application object of the process.
class Application {
 public:
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application();

  static Application* current();

  // Start-up; true when the message loop is to run.
  virtual bool initInstance() = 0;
  // WinMain's body: start-up, then the message loop if asked for; the exit code.
  int runProgram();

  WindowBase* mainWindow() const { return mainWindow_; }
  void setMainWindow(WindowBase* window) { mainWindow_ = window; }

  // The executable's file name without folder and extension.
  const wchar_t* applicationName() const { return applicationName_; }
  // Profile settings live under HKEY_CURRENT_USER\Software\<key>\<application name>.
  void setRegistryKey(const wchar_t* key) { registryKey_ = key; }
  const wchar_t* registryKey() const { return registryKey_; }

 private:
  WindowBase* mainWindow_ = nullptr;
  wchar_t applicationName_[MAX_PATH] = {};
  const wchar_t* registryKey_ = nullptr;
};

// A row of a window's message map. The handler's result is the window procedure's.
template <class Owner>
struct MessageEntry {
  UINT message;
  LRESULT (Owner::*handler)(WPARAM, LPARAM);
};

template <class Owner>
bool dispatchMessage(Owner& owner, std::span<const MessageEntry<Owner>> map, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& result) {
  for (const MessageEntry<Owner>& entry : map) {
    if (entry.message == message) {
      result = (owner.*entry.handler)(wParam, lParam);
      return true;
    }
  }
  return false;
}

enum class Ownership { Kept, DeleteWithWindow };

// A window of our own class. `this` travels through lpCreateParams to WM_NCCREATE.
class Window : public WindowBase {
 public:
  explicit Window(Ownership ownership) : ownership_(ownership) {}

  // CreateWindowEx with this object. On failure a DeleteWithWindow object is gone too:
  // the caller must not touch it again.
  bool createEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect,
                HWND parent, UINT id);

 protected:
  // Its own message map, then its base's; false: default processing.
  virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Default processing of the message being handled.
  LRESULT defaultProcessing();
  // The procedure a window class of this layer registers.
  static WNDPROC classProcedure() { return win32common::OwnedWindowProcedure<Window>; }

 private:
  friend LRESULT CALLBACK win32common::OwnedWindowProcedure<Window>(HWND, UINT, WPARAM, LPARAM);
  void WindowAttached(HWND window);
  LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) { return route(message, wParam, lParam); }
  void WindowDetached() { windowGone(); }
  LRESULT route(UINT message, WPARAM wParam, LPARAM lParam);
  void windowGone();

  struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };
  Ownership ownership_;
  CurrentMessage current_;
  // While createEx runs: set once the window procedure has taken this object.
  bool* attachedDuringCreate_ = nullptr;
};

// A row of a dialog's message map: false from the handler leaves the message to the
// dialog manager's default processing.
template <class Owner>
struct DialogMessageEntry {
  UINT message;
  bool (Owner::*handler)(WPARAM, LPARAM);
};

template <class Owner>
bool dispatchDialogMessage(Owner& owner, std::span<const DialogMessageEntry<Owner>> map, UINT message, WPARAM wParam,
                           LPARAM lParam) {
  for (const DialogMessageEntry<Owner>& entry : map) {
    if (entry.message == message) return (owner.*entry.handler)(wParam, lParam);
  }
  return false;
}

// A modal dialog from a dialog template resource.
class Dialog : public WindowBase {
 public:
  Dialog(int templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

  INT_PTR doModal();

 protected:
  // True: the system sets the focus.
  virtual bool onInitDialog();
  virtual void onOK() { endDialog(IDOK); }
  virtual void onCancel() { endDialog(IDCANCEL); }
  // A button click or menu command other than OK and Cancel; false: not handled.
  virtual bool onCommand(int id) {
    (void)id;
    return false;
  }
  virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void endDialog(INT_PTR result) { EndDialog(hwnd_, result); }
  // Centres the dialog over its owner, or over the work area when it has none.
  void centreWindow();

 private:
  static INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  int templateId_;
  HWND parent_;
};

}  // namespace corvane::win32
