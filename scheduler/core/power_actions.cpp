#include "power_actions.h"

#include "task_record.h"

namespace kestrune {

void EnableShutdownPrivilege(PowerApi& power) {
  const std::uintptr_t token = power.OpenProcessToken(TokenAdjustPrivilegesAndQuery);
  const std::uint64_t privilege = power.LookupPrivilegeValue("", ShutdownPrivilegeName);
  power.AdjustTokenPrivileges(token, privilege, PrivilegeEnabled);
}

ActionEnd RunAction(std::string_view actionName, bool force, PowerApi& power, const std::function<void()>& saveTasks) {
  saveTasks();
  const std::uint32_t forceBit = force ? ExitForce : 0;
  if (actionName == ActionLogOff) {
    power.ExitWindowsEx(ExitLogOff | forceBit);
    return ActionEnd::EndProgram;
  }
  if (actionName == ActionRestart) {
    power.ExitWindowsEx(ExitReboot | forceBit);
    return ActionEnd::EndProgram;
  }
  if (actionName == ActionStandby) {
    power.SetSuspendState(false, force, !force);
    return ActionEnd::ReturnToCaller;
  }
  if (actionName == ActionShutDown) {
    power.ExitWindowsEx(ExitPowerOff | forceBit);
    return ActionEnd::EndProgram;
  }
  return ActionEnd::ReturnToCaller;
}

std::optional<bool> ExecuteNowForce(ExecuteNowOption selected) {
  switch (selected) {
    case ExecuteNowOption::Force:
      return true;
    case ExecuteNowOption::Normal:
      return false;
    case ExecuteNowOption::None:
      break;
  }
  return std::nullopt;
}

}  // namespace kestrune
