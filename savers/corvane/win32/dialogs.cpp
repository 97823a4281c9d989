/*
 * Runs the settings dialog and the about box that opens from its system menu. onInitDialog adds
 * the menu item and reads the speed from the profile; OK writes that value back, Cancel writes
 * nothing, and the feedback button goes to sendFeedback. Messages try the map first and fall back
 * to Dialog's handling when the map declines them.
 */
#include "dialogs.h"

#include "feedback_mail.h"
#include "profile_store.h"
#include "resource_ids.h"

namespace corvane::win32 {
namespace {

constexpr wchar_t ConfigSection[] = L"Config";
constexpr wchar_t SpeedEntry[] = L"Speed";
constexpr int DefaultSpeed = 40;

}  // namespace

const DialogMessageEntry<ConfigDialog> ConfigDialog::messageMap[] = {
    {WM_SYSCOMMAND, &ConfigDialog::onSysCommand},
};

ConfigDialog::ConfigDialog(HWND parent)
    : Dialog(IDD_CONFIGURE, parent), icon_(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_CORVANE))) {}

bool ConfigDialog::onInitDialog() {
  Dialog::onInitDialog();
  centreWindow();
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  wchar_t aboutItem[128] = {};
  if (LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUT_ITEM, aboutItem, 128) > 0) {
    // GetSystemMenu with FALSE returns a copy that belongs to this window and may be changed.
    if (HMENU systemMenu = GetSystemMenu(hwnd_, FALSE)) {
      AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, aboutItem);
    }
  }
  speed_ = getProfileInt(ConfigSection, SpeedEntry, DefaultSpeed);
  return true;
}

bool ConfigDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return dispatchDialogMessage<ConfigDialog>(*this, messageMap, message, wParam, lParam) ||
         Dialog::onMessage(message, wParam, lParam);
}

bool ConfigDialog::onSysCommand(WPARAM wParam, LPARAM) {
  // The system uses the low four bits of wParam itself, so they are masked off and IDM_ABOUTBOX
  // must have them zero. Returning false leaves moving, closing and the other system commands to
  // default processing.
  if ((wParam & 0xFFF0) != IDM_ABOUTBOX) return false;
  AboutDialog about(hwnd_);
  about.doModal();
  return true;
}

bool ConfigDialog::onCommand(int id) {
  if (id != IDC_FEEDBACK) return false;
  sendFeedback();
  return true;
}

void ConfigDialog::onOK() {
  // No control is bound to the value: what was read goes back unchanged.
  writeProfileInt(ConfigSection, SpeedEntry, speed_);
  endDialog(IDOK);
}

AboutDialog::AboutDialog(HWND parent) : Dialog(IDD_ABOUT, parent) {}

bool AboutDialog::onInitDialog() {
  Dialog::onInitDialog();
  centreWindow();
  return true;
}

}  // namespace corvane::win32
