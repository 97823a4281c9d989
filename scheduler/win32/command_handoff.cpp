#include "command_handoff.h"

#include <shellapi.h>

#include <algorithm>

#include "FrmMain.h"
#include "utf16.h"

namespace kestrune::win32 {
namespace {

using win32common::Utf8;
using win32common::Wide;

// dwData of our WM_COPYDATA: other programs send WM_COPYDATA too, and their data is not ours
// to read.
constexpr ULONG_PTR kHandOffTag = 0x4B455331;  // "KES1"
// Long enough for a copy that is busy for a moment (a slow disk, the 32-bit program under
// emulation); a copy hung for longer does not take commands.
constexpr UINT kHandOffTimeoutMs = 10000;

enum class Stream { Output, Error };

std::wstring WithCrLf(std::wstring_view text) {
  std::wstring out;
  for (const wchar_t c : text) {
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

// GUI programs get no console of their own; one started from a console window writes to that
// one, or to where its output was redirected. False when there is no console to write to.
bool WriteToParentConsole(std::wstring_view text, Stream stream) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  // The shell has printed its prompt already: start on a line of our own.
  const std::wstring lines = WithCrLf(L"\n" + std::wstring(text) + L"\n");
  bool written = false;
  HANDLE out = GetStdHandle(stream == Stream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  DWORD count = 0;
  if (out && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode)) {
    written = WriteConsoleW(out, lines.data(), static_cast<DWORD>(lines.size()), &count, nullptr) != 0;
  } else if (out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) {
    // Redirected to a file or a pipe: in the console's code page, as the commands of that
    // console write.
    const UINT codePage = GetConsoleOutputCP();
    const int needed =
        WideCharToMultiByte(codePage, 0, lines.data(), static_cast<int>(lines.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0) {
      WideCharToMultiByte(codePage, 0, lines.data(), static_cast<int>(lines.size()), bytes.data(), needed, nullptr,
                          nullptr);
    }
    written = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) != 0;
  } else {
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      written = WriteConsoleW(console, lines.data(), static_cast<DWORD>(lines.size()), &count, nullptr) != 0;
      CloseHandle(console);
    }
  }
  FreeConsole();
  return written;
}

void Tell(std::string_view text, Stream stream, const wchar_t* title, UINT icon) {
  const std::wstring wide = Wide(text);
  if (WriteToParentConsole(wide, stream)) return;
  MessageBoxW(nullptr, wide.c_str(), title, MB_OK | icon);
}

}  // namespace

std::vector<std::string> ProgramArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; argv && i < count; ++i) arguments.push_back(Utf8(argv[i]));
  LocalFree(argv);
  return arguments;
}

void ShowCommandLineError(std::string_view error) {
  Tell(std::string(error) + "\n\n" + std::string(CommandUsage()), Stream::Error, L"警告", MB_ICONWARNING);
}

// Not the main window's caption: a box with that caption would pass for a running copy.
void ShowUsage() { Tell(CommandUsage(), Stream::Output, L"Kestrune", MB_ICONINFORMATION); }

bool HandOffCommand(HWND running, const Command& command) {
  const std::string bytes = EncodeHandOff(command);
  COPYDATASTRUCT data{kHandOffTag, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
  DWORD_PTR reply = FALSE;
  const LRESULT sent = SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                           SMTO_BLOCK | SMTO_ABORTIFHUNG, kHandOffTimeoutMs, &reply);
  if (sent != 0 && reply == TRUE) return true;
  std::string text = "Kestrune 正在运行，但没有接受这条命令：它没有回应，或这台电脑不提供所选的动作。";
  if (command.dryRun)
    text += "\n/dryrun 只对新启动的 Kestrune 有效：正在运行的 Kestrune 不是试运行，不会把命令当作试运行。";
  Tell(text, Stream::Error, L"错误", MB_ICONERROR);
  return false;
}

LRESULT AnswerHandOff(FrmMain& main, const COPYDATASTRUCT& data) {
  if (data.dwData != kHandOffTag || data.cbData == 0 || data.cbData > HandOffMaxBytes || !data.lpData) return FALSE;
  const auto command = DecodeHandOff(std::string_view(static_cast<const char*>(data.lpData), data.cbData));
  if (!command) return FALSE;
  // A command meant as a dry run must not become a real power action because this copy is not
  // a dry run. The other way round is harmless: this copy only logs what it would do.
  if (command->dryRun && !main.IsDryRun()) return FALSE;
  return ApplyCommand(main, *command) ? TRUE : FALSE;
}

namespace {

// What keeps the command from being carried out, for a box; empty once it was.
std::string Refusal(FrmMain& main, const Command& command) {
  QuickStart start;
  start.action = command.action;
  start.force = command.force;
  switch (command.verb) {
    case CommandVerb::None:
    case CommandVerb::Help:
      return {};
    case CommandVerb::Stop:
      main.StopQuick();
      main.DisarmCondition();
      return {};
    case CommandVerb::WhenExit:
    case CommandVerb::WhenIdle: {
      const std::vector<std::wstring> offered = main.ActionList();
      if (std::find(offered.begin(), offered.end(), Wide(command.action)) == offered.end())
        return ActionNotOfferedText(command.action, "条件执行");
      return main.ArmCondition(PlanOf(command));
    }
    case CommandVerb::At:
      start.kind = QuickKind::AtTime;
      start.hours = command.at.seconds / 3600;
      start.minutes = command.at.seconds / 60 % 60;
      start.seconds = command.at.seconds % 60;
      break;
    case CommandVerb::In:
      start.kind = QuickKind::Countdown;
      start.hours = command.minutes / 60;
      start.minutes = command.minutes % 60;
      start.seconds = 0;
      break;
  }
  return main.StartQuick(start) ? std::string() : ActionNotOfferedText(command.action);
}

}  // namespace

bool ApplyCommand(FrmMain& main, const Command& command) { return Refusal(main, command).empty(); }

void ApplyCommandAtStart(FrmMain& main, const Command& command) {
  const std::string refusal = Refusal(main, command);
  if (refusal.empty()) return;
  ShowMessage(main.hwnd(), MessageBoxContent{refusal, "警告", MessageIcon::Warning});
}

}  // namespace kestrune::win32
