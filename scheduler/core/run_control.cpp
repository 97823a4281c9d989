/*
 * Carries the user's decisions to the runs they concern. Postponing and cancelling both take the
 * runs out of the warning roll and pass each to its source, checking first, for all but task runs,
 * that the reference still names that source's current run. Task runs are also saved through a
 * keeper and restored from its file.
 */
#include "run_control.h"

#include "run_state_file.h"

namespace kestrune {

void RunControl::KeepIn(const std::filesystem::path& file, const LocalMoment& now) {
  // Each save overwrites the flag, so a later success clears an earlier failure.
  tasks_.SetKeeper([this, file](const std::vector<KeptRun>& kept) { keepFailed_ = !SaveKeptRuns(file, kept); });
  tasks_.Restore(LoadKeptRuns(file), DayNumber(now.date));
}

void RunControl::TasksDeleted(const TaskTable& table) {
  std::vector<const TaskRecord*> left;
  left.reserve(static_cast<std::size_t>(table.TaskCount()));
  // Task rows are counted from 1.
  for (int row = 1; row < table.RowCount(); ++row) left.push_back(&table.Task(row));
  for (const TaskRuns::Run& run : tasks_.Runs()) {
    bool kept = false;
    for (const TaskRecord* task : left) kept = kept || *task == run.task;
    // The warning is withdrawn while the run is still listed; the call after the loop works on the
    // same list.
    if (!kept) roll_.Unwarn(RunRef{RunSource::Task, run.id}, effects_);
  }
  tasks_.ForgetTasksNotIn(left);
}

void RunControl::Postpone(int minutes, const LocalMoment& now) {
  // Task and quick runs get this absolute time, idle and conditional runs the bare minutes.
  const std::int64_t due = LocalSeconds(DayNumber(now.date), now.time) + static_cast<std::int64_t>(minutes) * 60;
  for (const RunRef& run : roll_.Take()) {
    switch (run.source) {
      case RunSource::Task:
        tasks_.Postpone(run.id, due);
        break;
      case RunSource::Quick:
        if (quick_.Running() && quick_.Ref() == run) quick_.Postpone(due);
        break;
      case RunSource::Idle:
        if (idle_.Ref() == run) idle_.Postpone(minutes);
        break;
      case RunSource::Condition:
        if (condition_.Armed() && condition_.Ref() == run) condition_.Postpone(minutes);
        break;
    }
  }
}

RunControl::CancelResult RunControl::Cancel() {
  CancelResult result;
  for (const RunRef& run : roll_.Take()) {
    switch (run.source) {
      case RunSource::Task:
        tasks_.Cancel(run.id);
        break;
      case RunSource::Quick:
        if (quick_.Running() && quick_.Ref() == run) {
          quick_.Stop(effects_, roll_);
          result.quickStopped = true;
        }
        break;
      case RunSource::Idle:
        if (idle_.Ref() == run) idle_.Cancel();
        break;
      case RunSource::Condition:
        if (condition_.Armed() && condition_.Ref() == run) {
          condition_.Cancel();
          result.conditionDisarmed = true;
        }
        break;
    }
  }
  return result;
}

}  // namespace kestrune
