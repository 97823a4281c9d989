// MAPI32.DLL is loaded only when the user asks to send feedback, and is not freed after use.
#include "feedback_mail.h"

#include <string>

#include "app_layer.h"
#include "core/feedback_mail.h"
#include "resource_ids.h"
#include "savers/corvane/res/maker_settings.h"
#include "simple_mapi.h"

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

WindowBase* ownerObject(HWND owner) {
  WindowBase* main = Application::current() ? Application::current()->mainWindow() : nullptr;
  return main && main->handle() == owner ? main : nullptr;
}

// Holds the application out of the way while the mail program's compose window is modal to
// it. The owner is the last active popup of the main window's top-level window; that top-level
// window is disabled as well when it is another window. Some mail programs enable their parent
// between their own dialogs (after the logon, before the message); the capture and the
// staying-disabled mark keep the dialog out of the way until the call has really returned.
// This layer has no modeless windows to disable.
class ModalMailCall {
 public:
  ModalMailCall() {
    takeOwner();
    ownerWindow_ = ownerObject(owner_);
    if (owner_) SetCapture(owner_);
    SetFocus(nullptr);
    if (ownerWindow_) ownerWindow_->setStaysDisabled(true);
  }
  ModalMailCall(const ModalMailCall&) = delete;
  ModalMailCall& operator=(const ModalMailCall&) = delete;

  // Gives the activation and the focus back to the owner.
  ~ModalMailCall() {
    ReleaseCapture();
    if (ownerWindow_) ownerWindow_->setStaysDisabled(false);
    if (owner_) {
      EnableWindow(owner_, TRUE);
      SetActiveWindow(nullptr);
      SetActiveWindow(owner_);
      SetFocus(owner_);
    }
    if (disabledTop_) EnableWindow(disabledTop_, TRUE);
  }

  HWND owner() const { return owner_; }

 private:
  void takeOwner() {
    HWND main = mainWindowHandle();
    if (!main) return;
    HWND top = GetAncestor(main, GA_ROOT);
    owner_ = GetLastActivePopup(top);
    if (top != owner_ && IsWindowEnabled(top)) {
      EnableWindow(top, FALSE);
      disabledTop_ = top;
    }
  }

  HWND owner_ = nullptr;
  HWND disabledTop_ = nullptr;
  WindowBase* ownerWindow_ = nullptr;
};

}  // namespace

void sendFeedback() {
  WaitCursor wait;
  HMODULE mapi = LoadLibraryW(L"MAPI32.DLL");
  if (!mapi) {
    showMailMessage(IDS_MAIL_NOT_LOADED);
    return;
  }
  const auto send =
      reinterpret_cast<MapiSendMailFunction>(reinterpret_cast<void (*)()>(GetProcAddress(mapi, "MAPISendMail")));
  if (!send) {
    showMailMessage(IDS_MAIL_LIBRARY_INVALID);
    return;
  }

  FeedbackMail mail = makeFeedbackMail(CORVANE_MAKER_NAME, CORVANE_FEEDBACK_ADDRESS);
  SimpleMailRecipient recipient{0, MapiTo, mail.recipientName.data(), mail.recipientAddress.data(), 0, nullptr};
  SimpleMailMessage message{
      0, mail.subject.data(), mail.noteText.data(), nullptr, nullptr, nullptr, 0, nullptr, 1, &recipient, 0, nullptr};
  ULONG result = 0;
  {
    const ModalMailCall call;
    result = send(0, reinterpret_cast<ULONG_PTR>(call.owner()), &message, MapiLogonUi | MapiDialog, 0);
  }
  if (mailResultNeedsMessage(result)) showMailMessage(IDS_MAIL_NOT_SENT);
}

}  // namespace corvane::win32
