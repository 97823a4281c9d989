/*
 * Carries out power, registry, log and shell requests through Windows calls, turning narrow
 * strings into wide ones on the way in. Shutting down takes a chain of calls: the token from
 * OpenProcessToken and the number from LookupPrivilegeValue, both passed around as plain integers,
 * go into AdjustTokenPrivileges before ExitWindowsEx. The dry-run versions of the exit, suspend
 * and lock calls append a tab-separated line to a log file instead of acting. Failures come back
 * as 0, false or an empty optional where there is a result to carry them; elsewhere they pass
 * silently.
 */
#include "platform_seams.h"

#include <shellapi.h>

#include <cstdio>
#include <cwchar>

#include "core/task_record.h"
#include "form.h"

namespace kestrune::win32 {
namespace {

using SetSuspendStateFunction = BOOLEAN(WINAPI*)(BOOLEAN, BOOLEAN, BOOLEAN);
using IsPwrHibernateAllowedFunction = BOOLEAN(WINAPI*)();

// A function of powrprof, which stays loaded once asked for: later requests need it again.
void* PowrprofFunction(const char* name) {
  // Each call adds a reference to the library that is never given back, so a returned function
  // pointer stays valid. Null means that the library or the function is missing, and callers test
  // for it before calling.
  HMODULE powrprof = LoadLibraryW(L"powrprof.dll");
  if (!powrprof) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(powrprof, name));
}

HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

enum class KeyUse { Write, Read };

// The registry key of a root, created when missing for writing; closed when it goes out of scope.
class RegistryKey {
 public:
  // The use picks both the call and the access right: Write may create the key and can only set or
  // delete values, Read never creates it and can only query. A failed open shows only as a null
  // get(), so check that first.
  RegistryKey(RegistryRoot root, std::string_view path, KeyUse use) {
    const LONG opened =
        use == KeyUse::Write
            ? RegCreateKeyExW(RootKey(root), Wide(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr)
            : RegOpenKeyExW(RootKey(root), Wide(path).c_str(), 0, KEY_QUERY_VALUE, &key_);
    if (opened != ERROR_SUCCESS) key_ = nullptr;
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Local time, zero-padded to a fixed width, as in 2024-03-05 07:08:09: 19 characters and a zero,
// well within the buffer.
std::string Timestamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  return text;
}

void AppendLine(const std::filesystem::path& file, const std::string& line) {
  // Append access without general write access makes Windows put each write at the current end of
  // the file, even when another handle has added lines meanwhile. A missing file is created but a
  // missing folder is not, and then the line is dropped.
  HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\r\n";
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(handle);
}

std::string_view ExitActionName(std::uint32_t flags) {
  // The force bit is masked out first, so a forced and an unforced request get the same name.
  switch (flags & ~ExitForce) {
    case ExitLogOff:
      return ActionLogOff;
    case ExitReboot:
      return ActionRestart;
    case ExitPowerOff:
      return ActionShutDown;
    default:
      return "?";
  }
}

}  // namespace

std::uintptr_t Win32PowerApi::OpenProcessToken(std::uint32_t access) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(GetCurrentProcess(), access, &token)) return 0;
  return reinterpret_cast<std::uintptr_t>(token);
}

std::uint64_t Win32PowerApi::LookupPrivilegeValue(std::string_view systemName, std::string_view privilegeName) {
  LUID luid{};
  const std::wstring system = Wide(systemName);
  if (!::LookupPrivilegeValueW(system.empty() ? nullptr : system.c_str(), Wide(privilegeName).c_str(), &luid)) return 0;
  // The high half goes into the upper 32 bits, and AdjustTokenPrivileges splits the number the
  // same way: high 1 and low 20 give 0x0000000100000014. A failed lookup returns 0.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(luid.HighPart)) << 32) | luid.LowPart;
}

void Win32PowerApi::AdjustTokenPrivileges(std::uintptr_t token, std::uint64_t privilege, std::uint32_t attributes) {
  TOKEN_PRIVILEGES state{};
  state.PrivilegeCount = 1;
  state.Privileges[0].Luid.LowPart = static_cast<DWORD>(privilege & 0xFFFFFFFFu);
  state.Privileges[0].Luid.HighPart = static_cast<LONG>(privilege >> 32);
  state.Privileges[0].Attributes = attributes;
  // One entry is enough for the previous state because only one privilege changes. Asking for that
  // state means the token must have been opened with query access as well as adjust access.
  TOKEN_PRIVILEGES previous{};
  DWORD previousLength = 0;
  ::AdjustTokenPrivileges(reinterpret_cast<HANDLE>(token), FALSE, &state, sizeof previous, &previous, &previousLength);
}

void Win32PowerApi::ExitWindowsEx(std::uint32_t flags) { ::ExitWindowsEx(flags, 0); }

void Win32PowerApi::SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
  auto function = reinterpret_cast<SetSuspendStateFunction>(PowrprofFunction("SetSuspendState"));
  if (function) function(hibernate, forceCritical, disableWakeEvent);
}

void Win32PowerApi::LockWorkStation() { ::LockWorkStation(); }

bool Win32PowerApi::HibernationAllowed() {
  auto function = reinterpret_cast<IsPwrHibernateAllowedFunction>(PowrprofFunction("IsPwrHibernateAllowed"));
  // A missing function counts as hibernation not being allowed.
  return function && function();
}

void DryRunPowerApi::ExitWindowsEx(std::uint32_t flags) {
  // The name leaves out the force bit, but the decimal flags after it keep it.
  AppendLine(logFile_, Timestamp() + "\tExitWindowsEx\t" + std::string(ExitActionName(flags)) +
                           "\tflags=" + std::to_string(flags));
}

void DryRunPowerApi::SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
  AppendLine(logFile_, Timestamp() + "\tSetSuspendState\t" + std::string(hibernate ? ActionHibernate : ActionStandby) +
                           "\thibernate=" + (hibernate ? "1" : "0") + " forceCritical=" + (forceCritical ? "1" : "0") +
                           " disableWakeEvent=" + (disableWakeEvent ? "1" : "0"));
}

void DryRunPowerApi::LockWorkStation() {
  AppendLine(logFile_, Timestamp() + "\tLockWorkStation\t" + std::string(ActionLock));
}

void ProgramLog::Write(const std::string& line) {
  const std::string stamped = Timestamp() + "\t" + line;
  if (file_) {
    AppendLine(*file_, stamped);
  } else {
    // The debugger output adds no line break of its own.
    OutputDebugStringW((Wide(stamped) + L"\n").c_str());
  }
}

bool Win32Registry::SetString(RegistryRoot root, std::string_view key, std::string_view name, std::string_view value) {
  RegistryKey opened(root, key, KeyUse::Write);
  if (!opened.get()) return false;
  const std::wstring data = Wide(value);
  // The size is in bytes and includes the closing zero: "abc" is stored as (3 + 1) * 2 = 8 bytes.
  return RegSetValueExW(opened.get(), Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) {
  RegistryKey opened(root, key, KeyUse::Write);
  if (!opened.get()) return false;
  const LONG result = RegDeleteValueW(opened.get(), Wide(name).c_str());
  // A value that was already absent counts as deleted, so repeating the call still succeeds.
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

std::optional<std::string> Win32Registry::GetString(RegistryRoot root, std::string_view key, std::string_view name) {
  RegistryKey opened(root, key, KeyUse::Read);
  if (!opened.get()) return std::nullopt;
  const std::wstring valueName = Wide(name);
  DWORD type = 0;
  DWORD size = 0;
  // This first query fetches only the type and the byte count. Values that are not strings are
  // refused, and an expandable string is returned with its variables unexpanded.
  if (RegQueryValueExW(opened.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  // One spare character: a stored string need not end with its zero.
  std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
  // With 6 stored bytes and no closing zero, the buffer has 4 characters and 8 bytes are offered.
  // If the value outgrows that between the two queries, the second one fails and nothing is
  // returned.
  DWORD read = static_cast<DWORD>(data.size() * sizeof(wchar_t));
  if (RegQueryValueExW(opened.get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &read) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Cuts at the first zero, which drops both the stored terminator and the spare character.
  data.resize(std::wcslen(data.c_str()));
  return Utf8(data);
}

void Win32Shell::Open(const ShellOpenRequest& request) {
  // The owner is the handle value 1 the program has always passed: the shell only uses it
  // for its own error boxes, and there are none to show for a missing saver.
  ShellExecuteW(reinterpret_cast<HWND>(1), Wide(request.verb).c_str(), request.file.c_str(),
                Wide(request.parameters).c_str(), Wide(request.directory).c_str(), request.showCommand);
}

}  // namespace kestrune::win32
