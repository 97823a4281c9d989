/*
 * Checks a conditional run before it is armed and compares program names. PlanProblem returns the
 * text for the first thing wrong, in the order conditions, limits, minutes, action, so one fault
 * is shown at a time.
 */
#include "condition_plan.h"

#include "ascii_text.h"
#include "power_actions.h"

namespace kestrune {
namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

bool ProgramNameMatches(std::string_view processName, std::string_view given) {
  if (given.empty()) return false;
  if (EqualsIgnoringAsciiCase(processName, given)) return true;
  constexpr std::string_view kExe = ".exe";
  // "backup" matches "Backup.exe" (10 = 6 + 4 bytes), but "backup.exe" does not match a process
  // called "backup". The length is compared first, so that `substr` never starts beyond the end of
  // the name.
  return processName.size() == given.size() + kExe.size() &&
         EqualsIgnoringAsciiCase(processName.substr(0, given.size()), given) &&
         EqualsIgnoringAsciiCase(processName.substr(given.size()), kExe);
}

std::string PlanProblem(const ConditionPlan& plan) {
  if (plan.Empty()) return "请至少选择一个条件：程序结束、CPU 空闲或网络空闲。";
  if (plan.program) {
    if (plan.program->pid == 0 && plan.program->name.empty()) return "请在列表中选择要等待的程序，或填写程序名。";
    if (plan.program->name.size() > ProgramNameMaxBytes) return "程序名太长。";
  }
  if (plan.cpu && !InRange(plan.cpu->limit, CpuPercentMin, CpuPercentMax))
    return "CPU 占用的界限应为 1 到 100 的整数（%）。";
  if (plan.net && !InRange(plan.net->limit, NetKilobytesMin, NetKilobytesMax))
    return "网络流量的界限应为 1 到 1000000 的整数（KB/s）。";
  for (const auto& rule : {plan.cpu, plan.net}) {
    if (rule && !InRange(rule->minutes, QuietMinutesMin, QuietMinutesMax))
      return "持续时间应为 1 到 1439 的整数（分钟）。";
  }
  if (!IsPowerAction(plan.action)) return "请选择要执行的动作。";
  return {};
}

}  // namespace kestrune
