// sendFeedback: the configuration dialog's address button. The user's mail program opens a
// prepared message to the maker; MAPI32.DLL is loaded only now, and is not freed after use.
#include <string>

#include "savers/corvane/core/feedback_mail.h"
#include "savers/corvane/res/maker_settings.h"
#include "savers/corvane/win32/dialogs.h"
#include "savers/corvane/win32/resource_ids.h"
#include "savers/corvane/win32/simple_mapi.h"

namespace corvane::win32 {
namespace {

class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { SetCursor(previous_); }

 private:
  HCURSOR previous_;
};

HWND mainWindowHandle() {
  const Application* app = Application::current();
  return app && app->mainWindow() ? app->mainWindow()->handle() : nullptr;
}

void showMailMessage(UINT promptId) {
  wchar_t text[256] = {};
  LoadStringW(GetModuleHandleW(nullptr), promptId, text, 256);
  const Application* app = Application::current();
  HWND owner = mainWindowHandle();
  if (owner) owner = GetLastActivePopup(GetAncestor(owner, GA_ROOT));
  MessageBoxW(owner, text, app ? app->applicationName() : L"", MB_OK | MB_ICONEXCLAMATION);
}

// The window a modal call is made from: the last active popup of the main window's top-level
// window. That top-level window is disabled for the call when it is another window.
HWND safeOwner(HWND& disabledTop) {
  disabledTop = nullptr;
  HWND main = mainWindowHandle();
  if (!main) return nullptr;
  HWND top = GetAncestor(main, GA_ROOT);
  HWND owner = GetLastActivePopup(top);
  if (top != owner && IsWindowEnabled(top)) {
    EnableWindow(top, FALSE);
    disabledTop = top;
  }
  return owner;
}

WindowBase* ownerObject(HWND owner) {
  WindowBase* main = Application::current() ? Application::current()->mainWindow() : nullptr;
  return main && main->handle() == owner ? main : nullptr;
}

}  // namespace

void sendFeedback() {
  WaitCursor wait;
  HMODULE mapi = LoadLibraryW(L"MAPI32.DLL");
  if (!mapi) {
    showMailMessage(IDS_MAIL_NOT_LOADED);
    return;
  }
  const auto send = reinterpret_cast<MapiSendMailFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(mapi, "MAPISendMail")));
  if (!send) {
    showMailMessage(IDS_MAIL_LIBRARY_INVALID);
    return;
  }

  FeedbackMail mail = makeFeedbackMail(CORVANE_MAKER_NAME, CORVANE_FEEDBACK_ADDRESS);
  SimpleMailRecipient recipient{0, MapiTo, mail.recipientName.data(), mail.recipientAddress.data(), 0, nullptr};
  SimpleMailMessage message{0, mail.subject.data(), mail.noteText.data(), nullptr, nullptr, nullptr,
                            0, nullptr, 1, &recipient, 0, nullptr};

  // The mail program's compose window is modal to the owner. Some mail programs enable
  // their parent between their own dialogs (after the logon, before the message); the
  // capture and the staying-disabled mark keep the dialog out of the way until the call
  // has really returned. This layer has no modeless windows to disable.
  HWND disabledTop = nullptr;
  HWND owner = safeOwner(disabledTop);
  WindowBase* ownerWindow = ownerObject(owner);
  if (owner) SetCapture(owner);
  SetFocus(nullptr);
  if (ownerWindow) ownerWindow->setStaysDisabled(true);
  const ULONG result = send(0, reinterpret_cast<ULONG_PTR>(owner), &message, MapiLogonUi | MapiDialog, 0);
  ReleaseCapture();
  if (ownerWindow) ownerWindow->setStaysDisabled(false);
  if (owner) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(nullptr);
    SetActiveWindow(owner);
    SetFocus(owner);
  }
  if (disabledTop) EnableWindow(disabledTop, TRUE);
  if (mailResultNeedsMessage(result)) showMailMessage(IDS_MAIL_NOT_SENT);
}

}  // namespace corvane::win32
