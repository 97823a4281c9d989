#include "idle_watch.h"

#include "power_actions.h"

namespace kestrune {
namespace {

// 64-bit, so that even the largest minute count cannot overflow.
bool IdleFor(std::uint32_t idleMilliseconds, std::int32_t minutes) {
  return static_cast<std::int64_t>(idleMilliseconds) >= static_cast<std::int64_t>(minutes) * 60000;
}

}  // namespace

ActionEnd IdleWatch::Tick(std::uint32_t lastInputTime, std::uint32_t tickCount, SchedulerEffects& effects,
                          WarningRoll& roll) {
  if (lastInputTime != LastInputTime_) {
    LastInputTime_ = lastInputTime;
    IdleStart_ = tickCount;
    SaverStarted_ = false;
    ActionDone_ = false;
    if (run_) roll.Unwarn(Ref(), effects);
    run_.reset();
    ++period_;
    return ActionEnd::ReturnToCaller;
  }
  const std::uint32_t idle = tickCount - IdleStart_;
  if (IdleFor(idle, config_.saverMinutes) && !SaverStarted_ && config_.saverEnabled == 1) {
    if (config_.saverPath) effects.StartSaver(*config_.saverPath);
    SaverStarted_ = true;
  }
  idleSeconds_ = idle / 1000;
  if (config_.actionEnabled != 1 || ActionDone_) {
    // Switched off in the settings meanwhile: its warning goes too.
    if (run_) roll.Unwarn(Ref(), effects);
    run_.reset();
    return ActionEnd::ReturnToCaller;
  }
  // A name that is no action (an empty one in a new settings file) only saves the task list:
  // nothing to warn of.
  if (!IsPowerAction(config_.actionName)) {
    if (!IdleFor(idle, config_.actionMinutes)) return ActionEnd::ReturnToCaller;
    ActionDone_ = true;
    return effects.RunAction(config_.actionName, false);
  }
  // Whole idle seconds reach the minutes exactly when the milliseconds do.
  if (!run_) run_ = PlannedRun{static_cast<std::int64_t>(config_.actionMinutes) * 60};
  const RunStepResult step = StepRun(*run_, idleSeconds_);
  if (step.step == RunStep::Warn) roll.Warn(Ref(), step.secondsLeft, config_.actionName, effects);
  if (step.step != RunStep::Run) return ActionEnd::ReturnToCaller;
  roll.Ran(Ref());
  run_.reset();
  ActionDone_ = true;
  return effects.RunAction(config_.actionName, false);
}

void IdleWatch::Postpone(int minutes) {
  if (run_) PostponeRun(*run_, idleSeconds_ + static_cast<std::int64_t>(minutes) * 60);
}

void IdleWatch::Cancel() {
  run_.reset();
  ActionDone_ = true;
}

}  // namespace kestrune
