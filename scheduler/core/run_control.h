#pragma once
// Every run the scheduler has on its way (the task list's, the quick mode's, the idle
// action's) and the one warning that stands for those within their last minute. The user's
// two choices in the warning act on exactly the runs it stands for.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "condition_run.h"
#include "countdown.h"
#include "idle_watch.h"
#include "planned_run.h"
#include "task_runs.h"
#include "tick.h"

namespace kestrune {

inline constexpr std::array<int, 5> PostponeMinutes = {5, 10, 15, 30, 60};
inline constexpr int DefaultPostponeMinutes = 10;

class RunControl {
 public:
  explicit RunControl(SchedulerEffects& effects) : effects_(effects) {}

  // The file the user's choices about task runs are kept in; what it holds is taken up.
  void KeepIn(const std::filesystem::path& file, const LocalMoment& now);
  // Whether the last write of that file failed.
  bool KeepFailed() const { return keepFailed_; }

  TickEnd TickTasks(TaskTable& table, const LocalMoment& now, std::int16_t forceFlag) {
    return RunTick(table, now, forceFlag, effects_, tasks_, roll_);
  }
  QuickRun::Step TickQuick(const LocalMoment& now, bool force) { return quick_.Tick(now, force, effects_, roll_); }
  ActionEnd TickIdle(std::uint32_t lastInputTime, std::uint32_t tickCount) {
    return idle_.Tick(lastInputTime, tickCount, effects_, roll_);
  }

  void StartQuick(QuickKind kind, int value, std::string actionName, const LocalMoment& now) {
    quick_.Stop(effects_, roll_);
    quick_.Start(kind, value, std::move(actionName), now);
  }
  void StopQuick() { quick_.Stop(effects_, roll_); }

  // The conditional run, on a steady clock in milliseconds.
  std::string ArmCondition(ConditionPlan plan, const ConditionSample& first) {
    return condition_.Arm(std::move(plan), first, effects_, roll_);
  }
  void DisarmCondition() { condition_.Disarm(effects_, roll_); }
  ActionEnd TickCondition(std::int64_t ms) { return condition_.Tick(ms, effects_, roll_); }

  // The user deleted rows from the list.
  void TasksDeleted(const TaskTable& table);

  // The warning's three answers. 我知道了 closes the notice and the runs go on.
  void Dismissed() { roll_.Dismissed(); }
  void Postpone(int minutes, const LocalMoment& now);
  struct CancelResult {
    bool quickStopped = false;       // the quick mode's run was among them: the mode stops
    bool conditionDisarmed = false;  // so was the conditional run's: it is disarmed
  };
  CancelResult Cancel();

  TaskRuns& Tasks() { return tasks_; }
  QuickRun& Quick() { return quick_; }
  IdleWatch& Idle() { return idle_; }
  ConditionRun& Condition() { return condition_; }
  const WarningRoll& Roll() const { return roll_; }

 private:
  SchedulerEffects& effects_;
  TaskRuns tasks_;
  QuickRun quick_;
  IdleWatch idle_;
  ConditionRun condition_;
  WarningRoll roll_;
  bool keepFailed_ = false;
};

}  // namespace kestrune
