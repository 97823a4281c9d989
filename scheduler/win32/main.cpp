// kestrune.exe: the power scheduler's program entry. Start-up order: the shutdown
// privilege, the single-instance check, then the main window, which loads the rest.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <filesystem>
#include <memory>

#include "FrmAddNew.h"
#include "FrmCondition.h"
#include "FrmMain.h"
#include "FrmWaring.h"
#include "Frmset.h"
#include "command_handoff.h"
#include "platform_seams.h"
#include "resource_ids.h"
#include "wait_times.h"

namespace {

using namespace kestrune;
using namespace kestrune::win32;

constexpr wchar_t kOwnerClass[] = L"KestruneOwner";

std::filesystem::path ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

ProgramLocation Location() {
  const std::filesystem::path exe = ExecutablePath();
  return ProgramLocation{exe.parent_path(), Utf8(exe.stem().wstring())};
}

// With the dry-run switch the power calls are written to a log beside the program instead of
// being made, so the program can be tried without shutting the machine down.
std::unique_ptr<PowerApi> MakePowerApi(const ProgramLocation& program, bool dryRun) {
  if (dryRun) return std::make_unique<DryRunPowerApi>(program.folder / DryRunLogName);
  return std::make_unique<Win32PowerApi>();
}

bool IsKeyboardNavigation(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  switch (message.wParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

// Returns the exit code WM_QUIT carries.
int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top && IsKeyboardNavigation(message) && (SendMessageW(top, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
      // From now on the window shows where the focus is, also on a control the key leaves
      // where it is (the only stop of a window).
      SendMessageW(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      if (HWND focus = GetFocus()) InvalidateRect(focus, nullptr, FALSE);
    }
    if (top && IsDialogMessageW(top, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

// The program keeps out of the task list: its windows are owned by this hidden one, and
// owned windows get no taskbar button.
HWND CreateHiddenOwner(HICON icon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = icon;
  wc.lpszClassName = kOwnerClass;
  RegisterClassExW(&wc);
  return CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WaitTimes::MarkEntry();
  // A bad command line changes nothing, here or in a running copy.
  const CommandLineResult read = ParseCommandLine(ProgramArguments());
  if (!read.command) {
    ShowCommandLineError(read.error);
    return ExitBadCommandLine;
  }
  const Command& command = *read.command;
  if (command.verb == CommandVerb::Help) {
    ShowUsage();
    return 0;
  }
  const ProgramLocation program = Location();
  const bool dryRun = command.dryRun;
  const std::unique_ptr<PowerApi> power = MakePowerApi(program, dryRun);
  EnableShutdownPrivilege(*power);

  // Hidden windows count: a copy that sits in the tray is found too.
  if (HWND running = FindWindowW(nullptr, MainCaption)) {
    if (command.verb != CommandVerb::None) return HandOffCommand(running, command) ? 0 : ExitHandOffRefused;
    MessageBoxW(nullptr, L"Kestrune已经在运行！", L"警告", MB_OK | MB_ICONWARNING);
    return 0;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The picture loader of the buttons is a COM service.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_KESTRUNE));
  for (const wchar_t* name :
       {FrmMain::ClassName, FrmAddNew::ClassName, Frmset::ClassName, FrmWaring::ClassName, FrmCondition::ClassName}) {
    Form::RegisterFormClass(name, icon);
  }
  HWND owner = CreateHiddenOwner(icon);

  Win32Registry registry;
  Win32Shell shell;
  ProgramLog log(dryRun ? std::optional(program.folder / DryRunLogName) : std::nullopt);
  int exitCode = 0;
  {
    FrmMain main(program, PlatformSeams{*power, registry, shell, log});
    if (!main.Create(owner, icon)) return 1;
    main.ShowAtStart();
    ApplyCommandAtStart(main, command);
    exitCode = RunMessageLoop();
    // The windows go while the objects behind them are whole: destroying the main window
    // also destroys the ones it owns.
    DestroyWindow(main.hwnd());
  }
  DestroyWindow(owner);
  CoUninitialize();
  return exitCode;
}
