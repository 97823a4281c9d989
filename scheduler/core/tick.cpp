#include "scheduler/core/tick.h"

#include "scheduler/core/remaining_time.h"

namespace kestrune {
namespace {

TaskEvaluation ActiveToday(CalendarDate today, TimeOfDay timeOfDay, const TaskRecord& task) {
  const auto at = ParseTimeText(task.At);
  if (!at) return {};
  std::string remaining = RemainingTime(today, today, timeOfDay, *at);
  if (remaining == "0") return {TaskOutcome::Due, {}};
  return {TaskOutcome::Pending, std::move(remaining)};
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

TaskEvaluation EvaluateTask(CalendarDate today, TimeOfDay timeOfDay, int weekday, const TaskRecord& task) {
  if (task.Mode == ModeByDate) {
    const auto from = ParseDateText(task.From);
    const auto to = ParseDateText(task.To);
    if (!from || !to) return {};
    if (today > *to) return {TaskOutcome::Expired, {}};
    if (*from <= today) return ActiveToday(today, timeOfDay, task);
    // Before the range; a range whose start lies after its end is left alone on its last day.
    if (today < *to) return {TaskOutcome::OutOfRange, {}};
    return {};
  }
  if (task.Mode == ModeByWeekday) {
    const int from = WeekdayNumber(task.From);
    const int to = WeekdayNumber(task.To);
    if (from == 0 || to == 0) return {};
    if (!WeekdayActive(from, to, weekday)) return {TaskOutcome::OutOfRange, {}};
    return ActiveToday(today, timeOfDay, task);
  }
  return {};
}

TickEnd RunTick(TaskTable& table, const LocalMoment& now, std::int16_t forceFlag, SchedulerEffects& effects) {
  const int weekday = IsoWeekday(now.date);
  const int lastRow = table.RowCount() - 1;
  for (int row = 1; row <= lastRow && row < table.RowCount(); ++row) {
    TaskEvaluation evaluation = EvaluateTask(now.date, now.time, weekday, table.Task(row));
    switch (evaluation.outcome) {
      case TaskOutcome::Expired:
        table.RemoveRow(row);
        effects.SaveTasks();
        return TickEnd::RowRemoved;
      case TaskOutcome::OutOfRange:
        table.SetCell(row, StatusColumn, OutOfRangeText);
        break;
      case TaskOutcome::Pending:
        if (evaluation.remaining == OneMinuteLeft) effects.ShowWarning(evaluation.remaining, table.Task(row).Action);
        table.SetCell(row, StatusColumn, evaluation.remaining);
        break;
      case TaskOutcome::Due: {
        table.SetCell(row, StatusColumn, "0");
        const std::string action = table.Task(row).Action;
        if (effects.RunAction(action, forceFlag != 0) == ActionEnd::EndProgram) return TickEnd::EndProgram;
        break;
      }
      case TaskOutcome::Skipped:
        break;
    }
  }
  return TickEnd::Completed;
}

}  // namespace kestrune
