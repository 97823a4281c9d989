/*
 * Decides at each step whether a run waits, is warned of, loses its warning or runs, and keeps the
 * roll of warned runs behind the one window. StepRun changes only the PlannedRun and returns a
 * step; the caller acts on it, as IdleWatch does by handing a Warn to WarningRoll.
 */
#include "planned_run.h"

#include <algorithm>

#include "remaining_time.h"

namespace kestrune {

RunStepResult StepRun(PlannedRun& run, std::int64_t now) {
  std::int64_t left = run.due - now;
  if (left > WarningSeconds) {
    if (!run.warned) return {};
    // The clock was set back: the minute is not on yet, and will be warned again when it is.
    run.warned = false;
    return {RunStep::Unwarn, 0};
  }
  if (!run.warned) {
    run.warned = true;
    // A run due at 100 but first stepped at 130 moves to 190 and warns with 60 left; Run comes at
    // the first step from 190 on.
    if (left <= 0) {
      run.due = now + WarningSeconds;
      run.deferred = true;
      left = WarningSeconds;
    }
    return {RunStep::Warn, static_cast<int>(left)};
  }
  if (left <= 0) return {RunStep::Run, 0};
  return {};
}

void PostponeRun(PlannedRun& run, std::int64_t due) {
  run.due = due;
  run.warned = false;
  run.postponed = true;
  run.deferred = false;
}

std::int64_t SecondsLeft(const PlannedRun& run, std::int64_t now) { return std::max<std::int64_t>(0, run.due - now); }

std::string RunStatusText(const PlannedRun& run, std::int64_t now) {
  const std::int64_t left = SecondsLeft(run, now);
  if (left == 0) return "0";
  RemainingTimeBuffer buffer;
  std::string text(FormatRemainingSeconds(left, buffer));
  if (run.postponed) text += PostponedMark;
  return text;
}

void WarningRoll::Warn(RunRef run, int secondsLeft, std::string_view actionName, SchedulerEffects& effects) {
  if (std::find(runs_.begin(), runs_.end(), run) == runs_.end()) runs_.push_back(run);
  effects.ShowWarning(secondsLeft, actionName);
}

void WarningRoll::Unwarn(RunRef run, SchedulerEffects& effects) {
  const auto found = std::find(runs_.begin(), runs_.end(), run);
  // Ran leaves the window up with the run off the roll, so a later Unwarn of that run must not
  // hide it.
  if (found == runs_.end()) return;
  runs_.erase(found);
  if (runs_.empty()) effects.HideWarning();
}

void WarningRoll::Ran(RunRef run) { runs_.erase(std::remove(runs_.begin(), runs_.end(), run), runs_.end()); }

std::vector<RunRef> WarningRoll::Take() {
  std::vector<RunRef> taken;
  taken.swap(runs_);
  return taken;
}

}  // namespace kestrune
