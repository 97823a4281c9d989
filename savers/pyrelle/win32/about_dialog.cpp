// Dialog 2003, the saver's about box (the fireworks have no settings), and dialog 2004 with the
// read-me text.
#include "resource_ids.h"
#include "screen_saver.h"

#include <shellapi.h>

#include <string>

namespace {

constexpr char VersionNumber[] = "1.4";
constexpr char VersionDate[] = "2001/07/28";
constexpr char WebUrl[] = "https://pyrelle.example.org/";
constexpr char MailUrl[] = "mailto:pyrelle@example.org";

// The read-me as the saver has always carried it: code page 932 bytes, lines ending in CR LF.
constexpr char ReadmeText[] =
#include "savers/pyrelle/res/readme_text.inc"
    ;

// The text is Japanese whatever the system's own code page is, so it is converted from its own
// code page and set through the wide function.
std::wstring ReadmeWide() {
  const int length = MultiByteToWideChar(932, 0, ReadmeText, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, ReadmeText, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length) - 1);
  return wide;
}

INT_PTR CALLBACK ReadmeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(dialog, IDC_README, ReadmeWide().c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return FALSE;
    default:
      return FALSE;
  }
}

void Open(HWND owner, const char* url) {
  // Nothing to tell the user when no browser or mail program answers.
  ShellExecuteA(owner, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI
    ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char version[80] = {};
      wsprintfA(version, "Version %s (%s)", VersionNumber, VersionDate);
      SetDlgItemTextA(dialog, IDC_VERSION, version);
      // The resource lists OK first; Tab follows the page instead (the version line,
      // web, mail, 説明, OK), and the focus starts on OK as it always did.
      HWND previous = GetDlgItem(dialog, IDC_VERSION);
      SetWindowPos(previous, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      for (int id : {IDC_WEB, IDC_MAIL, IDC_EXPLAIN, IDOK}) {
        HWND control = GetDlgItem(dialog, id);
        SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
      }
      SetFocus(GetDlgItem(dialog, IDOK));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      // Cancel (Escape) is left alone on purpose: only OK ends this dialog.
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDC_OK_ALTERNATIVE:
          EndDialog(dialog, 42);
          break;
        case IDC_MAIL:
          Open(dialog, MailUrl);
          break;
        case IDC_WEB:
          Open(dialog, WebUrl);
          break;
        case IDC_EXPLAIN:
          DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_README), dialog, ReadmeDialogProc, 0);
          break;
        default:
          break;
      }
      return TRUE;
    default:
      return FALSE;
  }
}
