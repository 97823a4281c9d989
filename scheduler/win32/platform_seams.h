#pragma once
// The scheduler's seams on Windows: the power calls (or, on a dry run, a log of them),
// the registry and the shell.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/power_actions.h"
#include "core/settings.h"

namespace kestrune::win32 {

// The real calls. Functions that only newer systems or other DLLs have are bound by name
// when first called, so the program starts wherever the calls are missing.
class Win32PowerApi : public PowerApi {
 public:
  std::uintptr_t OpenProcessToken(std::uint32_t access) override;
  std::uint64_t LookupPrivilegeValue(std::string_view systemName, std::string_view privilegeName) override;
  void AdjustTokenPrivileges(std::uintptr_t token, std::uint64_t privilege, std::uint32_t attributes) override;
  void ExitWindowsEx(std::uint32_t flags) override;
  void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) override;
  void LockWorkStation() override;
  // powrprof's IsPwrHibernateAllowed; false where the function is missing.
  bool HibernationAllowed() override;
};

// A dry run: the privilege is still asked for (it changes nothing by itself), but every
// power request is appended to a log file instead of being made, one line each:
//   2026-12-16 22:30:00	ExitWindowsEx	关机	flags=8
//   2026-12-16 22:30:00	SetSuspendState	待机	hibernate=0 forceCritical=0 disableWakeEvent=1
//   2026-12-16 22:30:00	SetSuspendState	休眠	hibernate=1 forceCritical=0 disableWakeEvent=1
//   2026-12-16 22:30:00	LockWorkStation	锁定
class DryRunPowerApi : public Win32PowerApi {
 public:
  explicit DryRunPowerApi(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}
  void ExitWindowsEx(std::uint32_t flags) override;
  void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) override;
  void LockWorkStation() override;
  // Whether hibernation is allowed stays the system's answer, so a dry run offers the
  // same actions as a real one.

 private:
  std::filesystem::path logFile_;
};

// Where the program notes what it must not stop for (a save that failed on the way to a
// power action): the dry-run log on a dry run, the debugger's output otherwise. Each line
// gets the local time in front, as the power requests of a dry run do.
class ProgramLog {
 public:
  explicit ProgramLog(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}
  void Write(const std::string& line);

 private:
  std::optional<std::filesystem::path> file_;
};

// The log of a dry run, beside the program.
inline constexpr wchar_t DryRunLogName[] = L"kestrune-dryrun.log";

class Win32Registry : public Registry {
 public:
  bool SetString(RegistryRoot root, std::string_view key, std::string_view name, std::string_view value) override;
  bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) override;
  std::optional<std::string> GetString(RegistryRoot root, std::string_view key, std::string_view name) override;
};

class Win32Shell : public Shell {
 public:
  void Open(const ShellOpenRequest& request) override;
};

}  // namespace kestrune::win32
