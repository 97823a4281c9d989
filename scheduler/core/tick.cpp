#include "tick.h"

#include <functional>

#include "remaining_time.h"

namespace kestrune {
namespace {

// What a task comes to at this moment, before any text is made: the seconds left when Pending.
struct Outcome {
  TaskOutcome outcome = TaskOutcome::Skipped;
  int secondsLeft = 0;
};

Outcome ActiveToday(TimeOfDay timeOfDay, const TaskTimes& times) {
  if (!times.at) return {};
  // Both moments lie on the same day, so the day numbers cancel.
  if (timeOfDay.seconds >= times.at->seconds) return {TaskOutcome::Due};
  return {TaskOutcome::Pending, times.at->seconds - timeOfDay.seconds};
}

bool WeekdayActive(int from, int to, int weekday) {
  // A range that starts on Sunday (7) runs on into the next week.
  return (from <= weekday && weekday <= to) || (from == 7 && (weekday <= to || weekday == 7));
}

}  // namespace

int WeekdayNumber(std::string_view name) {
  for (std::size_t i = 0; i < WeekdayNames.size(); ++i) {
    if (WeekdayNames[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

namespace {

Outcome Evaluate(CalendarDate today, TimeOfDay timeOfDay, int weekday, const TaskTimes& times) {
  switch (times.kind) {
    case TaskTimes::Kind::ByDate:
      if (today > times.toDate) return {TaskOutcome::Expired};
      if (times.fromDate <= today) return ActiveToday(timeOfDay, times);
      // Before the range; a range whose start lies after its end is left alone on its last day.
      if (today < times.toDate) return {TaskOutcome::OutOfRange};
      return {};
    case TaskTimes::Kind::ByWeekday:
      if (!WeekdayActive(times.fromWeekday, times.toWeekday, weekday)) return {TaskOutcome::OutOfRange};
      return ActiveToday(timeOfDay, times);
    case TaskTimes::Kind::Unreadable:
      break;
  }
  return {};
}

}  // namespace

TaskEvaluation EvaluateTask(CalendarDate today, TimeOfDay timeOfDay, int weekday, const TaskRecord& task) {
  const Outcome outcome = Evaluate(today, timeOfDay, weekday, ReadTaskTimes(task));
  if (outcome.outcome != TaskOutcome::Pending) return {outcome.outcome, {}};
  RemainingTimeBuffer buffer;
  return {TaskOutcome::Pending, std::string(FormatRemainingSeconds(outcome.secondsLeft, buffer))};
}

namespace {

// Steps every run of `task` not yet handled in this tick (all runs when task is null). The
// first run due runs, and a program-ending action ends the tick.
struct StepEnd {
  bool ended = false;
  bool ran = false;
};

StepEnd StepRuns(const TaskRecord* task, std::int64_t now, std::int16_t forceFlag, SchedulerEffects& effects,
                 TaskRuns& runs, WarningRoll& roll, const std::function<void()>& beforeAction) {
  StepEnd end;
  for (std::size_t i = 0; i < runs.Runs().size();) {
    TaskRuns::Run& run = runs.Runs()[i];
    if (run.stepped || (task && !(run.task == *task))) {
      ++i;
      continue;
    }
    run.stepped = true;
    const RunRef ref{RunSource::Task, run.id};
    const RunStepResult step = StepRun(run.plan, now);
    switch (step.step) {
      case RunStep::Wait:
        break;
      case RunStep::Warn:
        roll.Warn(ref, step.secondsLeft, run.task.Action, effects);
        break;
      case RunStep::Unwarn:
        roll.Unwarn(ref, effects);
        break;
      case RunStep::Run: {
        const std::string action = run.task.Action;
        roll.Ran(ref);
        runs.Remove(run.id);
        end.ran = true;
        beforeAction();
        if (effects.RunAction(action, forceFlag != 0) == ActionEnd::EndProgram) {
          end.ended = true;
          return end;
        }
        continue;  // the vector lost this run
      }
    }
    ++i;
  }
  return end;
}

// Plans that lost their day, unless the user moved them: runs of other days that were never
// warned (the date changed or the clock jumped), and runs of days still to come (the clock
// went back a day).
void DropStalePlans(std::int64_t today, TaskRuns& runs, WarningRoll& roll, SchedulerEffects& effects) {
  for (std::size_t i = 0; i < runs.Runs().size();) {
    const TaskRuns::Run& run = runs.Runs()[i];
    const bool stale = !run.plan.postponed && (run.day > today || (run.day < today && !run.plan.warned));
    if (!stale) {
      ++i;
      continue;
    }
    roll.Unwarn(RunRef{RunSource::Task, run.id}, effects);
    runs.Remove(run.id);
  }
}

std::string_view StatusOf(const TaskRecord& task, TaskRuns& runs, std::int64_t now, std::string& buffer) {
  const TaskRuns::Run* first = nullptr;
  for (const TaskRuns::Run& run : runs.Runs()) {
    if (run.task == task && (!first || run.plan.due < first->plan.due)) first = &run;
  }
  if (!first) return {};
  buffer = RunStatusText(first->plan, now);
  return buffer;
}

}  // namespace

TickEnd RunTick(TaskTable& table, const LocalMoment& now, std::int16_t forceFlag, SchedulerEffects& effects,
                TaskRuns& runs, WarningRoll& roll) {
  const int weekday = IsoWeekday(now.date);
  const std::int64_t today = DayNumber(now.date);
  const std::int64_t nowSeconds = LocalSeconds(today, now.time);
  DropStalePlans(today, runs, roll, effects);
  for (TaskRuns::Run& run : runs.Runs()) run.stepped = false;

  const int lastRow = table.RowCount() - 1;
  std::string status;
  for (int row = 1; row <= lastRow && row < table.RowCount(); ++row) {
    const Outcome evaluation = Evaluate(now.date, now.time, weekday, table.Times(row));
    if (evaluation.outcome == TaskOutcome::Expired) {
      table.RemoveRow(row);
      effects.SaveTasks();
      return TickEnd::RowRemoved;
    }
    const TaskRecord& task = table.Task(row);
    const bool active = evaluation.outcome == TaskOutcome::Pending || evaluation.outcome == TaskOutcome::Due;
    const bool near = evaluation.outcome == TaskOutcome::Due || evaluation.secondsLeft <= WarningSeconds;
    bool cancelled = false;
    if (active && near) {
      cancelled = runs.Cancelled(task, today);
      if (!cancelled) runs.Plan(task, today, LocalSeconds(today, *table.Times(row).at));
    }
    // The runs first, so the row shows where they stand; "0" stands in the row when the
    // action is asked for.
    if (!runs.Runs().empty()) {
      const TaskRecord current = task;  // an action may end the program or change the list
      const auto showDue = [&table, row] { table.SetCell(row, StatusColumn, "0"); };
      if (StepRuns(&current, nowSeconds, forceFlag, effects, runs, roll, showDue).ended) return TickEnd::EndProgram;
      if (row >= table.RowCount() || !(table.Task(row) == current)) continue;
    }
    std::string_view text = runs.Runs().empty() ? std::string_view{} : StatusOf(task, runs, nowSeconds, status);
    if (text.empty()) {
      RemainingTimeBuffer buffer;
      if (cancelled) {
        text = CancelledText;
      } else if (evaluation.outcome == TaskOutcome::OutOfRange) {
        text = OutOfRangeText;
      } else if (evaluation.outcome == TaskOutcome::Pending) {
        status = FormatRemainingSeconds(evaluation.secondsLeft, buffer);
        text = status;
      } else if (evaluation.outcome == TaskOutcome::Due) {
        text = "0";
      }
    }
    if (!text.empty()) table.SetCell(row, StatusColumn, text);
  }
  // Runs the user moved whose task has left the list since (its dates ran out) still run.
  if (StepRuns(nullptr, nowSeconds, forceFlag, effects, runs, roll, [] {}).ended) return TickEnd::EndProgram;
  return TickEnd::Completed;
}

}  // namespace kestrune
