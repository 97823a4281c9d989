/*
 * Turns an action name into PowerApi calls and settles which names count as actions, which are
 * offered and what the execute-now choice means. RunAction tells its caller whether to end the
 * program; as the calls report no result, that answer rests on the name alone.
 */
#include "power_actions.h"

#include "task_record.h"

namespace kestrune {

void EnableShutdownPrivilege(PowerApi& power) {
  const std::uintptr_t token = power.OpenProcessToken(TokenAdjustPrivilegesAndQuery);
  const std::uint64_t privilege = power.LookupPrivilegeValue("", ShutdownPrivilegeName);
  power.AdjustTokenPrivileges(token, privilege, PrivilegeEnabled);
}

ActionEnd RunAction(std::string_view actionName, bool force, PowerApi& power, const std::function<void()>& saveTasks) {
  // Comes before any request, because the session may end after ExitWindowsEx and SetSuspendState
  // blocks until the machine resumes.
  saveTasks();
  // A forced restart passes 2 | 4 = 6; an unforced log off passes 0.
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
  if (actionName == ActionHibernate) {
    // Asked even where hibernation is not allowed (a task stored on another machine): the
    // system refuses it then, and the program goes on, as after a refused standby.
    power.SetSuspendState(true, force, !force);
    return ActionEnd::ReturnToCaller;
  }
  if (actionName == ActionLock) {
    power.LockWorkStation();
    return ActionEnd::ReturnToCaller;
  }
  return ActionEnd::ReturnToCaller;
}

bool IsPowerAction(std::string_view actionName) {
  // Keep this list in step with RunAction's branches: IdleWatch runs a name missing here without
  // any warning.
  for (const std::string_view name :
       {ActionLogOff, ActionRestart, ActionStandby, ActionShutDown, ActionHibernate, ActionLock}) {
    if (actionName == name) return true;
  }
  return false;
}

Hibernation HibernationOf(PowerApi& power) {
  return power.HibernationAllowed() ? Hibernation::Allowed : Hibernation::NotAllowed;
}

std::vector<std::string_view> OfferedActions(std::span<const std::string_view> list, Hibernation hibernation) {
  std::vector<std::string_view> offered;
  // The result holds views of the same characters as the list, so that text must outlive it.
  for (std::string_view name : list) {
    if (name == ActionHibernate && hibernation == Hibernation::NotAllowed) continue;
    offered.push_back(name);
  }
  return offered;
}

std::optional<bool> ExecuteNowForce(ExecuteNowOption selected) {
  switch (selected) {
    case ExecuteNowOption::Force:
      return true;
    case ExecuteNowOption::Normal:
      return false;
    case ExecuteNowOption::None:
      // Falls through to an empty optional, which differs from false: callers must test for a
      // value before reading the force flag.
      break;
  }
  return std::nullopt;
}

}  // namespace kestrune
