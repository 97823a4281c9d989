#include "tick.h"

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

TickEnd RunTick(TaskTable& table, const LocalMoment& now, std::int16_t forceFlag, SchedulerEffects& effects) {
  const int weekday = IsoWeekday(now.date);
  const int lastRow = table.RowCount() - 1;
  for (int row = 1; row <= lastRow && row < table.RowCount(); ++row) {
    const Outcome evaluation = Evaluate(now.date, now.time, weekday, table.Times(row));
    switch (evaluation.outcome) {
      case TaskOutcome::Expired:
        table.RemoveRow(row);
        effects.SaveTasks();
        return TickEnd::RowRemoved;
      case TaskOutcome::OutOfRange:
        table.SetCell(row, StatusColumn, OutOfRangeText);
        break;
      case TaskOutcome::Pending: {
        RemainingTimeBuffer buffer;
        const std::string_view remaining = FormatRemainingSeconds(evaluation.secondsLeft, buffer);
        if (remaining == OneMinuteLeft) effects.ShowWarning(remaining, table.Task(row).Action);
        table.SetCell(row, StatusColumn, remaining);
        break;
      }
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
