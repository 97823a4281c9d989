#pragma once
// Log off, restart, standby, shut down, hibernate and lock, and the privilege that allows them.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "scheduler_effects.h"

namespace kestrune {

// The system calls behind the actions. Results are not reported back on purpose:
// the program ignores every failure of them.
class PowerApi {
 public:
  virtual ~PowerApi() = default;
  // A token of the current process opened with the given access; 0 when refused.
  virtual std::uintptr_t OpenProcessToken(std::uint32_t access) = 0;
  // The identifier of a privilege on a system ("" for this one); 0 when unknown.
  virtual std::uint64_t LookupPrivilegeValue(std::string_view systemName, std::string_view privilegeName) = 0;
  virtual void AdjustTokenPrivileges(std::uintptr_t token, std::uint64_t privilege, std::uint32_t attributes) = 0;
  virtual void ExitWindowsEx(std::uint32_t flags) = 0;
  // Blocks until the machine has resumed (or the request failed).
  virtual void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) = 0;
  virtual void LockWorkStation() = 0;
  // Whether the system would hibernate if asked (hibernation can be switched off, or have
  // no room on the disk).
  virtual bool HibernationAllowed() = 0;
};

inline constexpr std::uint32_t TokenAdjustPrivilegesAndQuery = 0x28;
inline constexpr std::uint32_t PrivilegeEnabled = 2;
inline constexpr std::string_view ShutdownPrivilegeName = "SeShutdownPrivilege";

inline constexpr std::uint32_t ExitLogOff = 0;
inline constexpr std::uint32_t ExitForce = 4;
inline constexpr std::uint32_t ExitReboot = 2;
inline constexpr std::uint32_t ExitPowerOff = 8;

// Once at start-up. The token stays open for the life of the process.
void EnableShutdownPrivilege(PowerApi& power);

// Saves the task list first, always, then requests the named action. Any name that is
// none of the six only saves.
ActionEnd RunAction(std::string_view actionName, bool force, PowerApi& power, const std::function<void()>& saveTasks);

// One of the six names RunAction acts on.
bool IsPowerAction(std::string_view actionName);

enum class Hibernation { Allowed, NotAllowed };
Hibernation HibernationOf(PowerApi& power);

// The names of an action list that are offered for a new choice: all of them, but "休眠"
// only where the system allows hibernation. The order of `list` is kept.
std::vector<std::string_view> OfferedActions(std::span<const std::string_view> list, Hibernation hibernation);

// The execute-now buttons: "强制" (force) selected → true, "正常" (normal) → false,
// neither → no action at all.
enum class ExecuteNowOption { None, Force, Normal };
std::optional<bool> ExecuteNowForce(ExecuteNowOption selected);

}  // namespace kestrune
