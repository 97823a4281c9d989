#include "task_times.h"

#include "tick.h"

namespace kestrune {

TaskTimes ReadTaskTimes(const TaskRecord& task) {
  TaskTimes times;
  if (task.Mode == ModeByDate) {
    const auto from = ParseDateText(task.From);
    const auto to = ParseDateText(task.To);
    if (!from || !to) return times;
    times.kind = TaskTimes::Kind::ByDate;
    times.fromDate = *from;
    times.toDate = *to;
  } else if (task.Mode == ModeByWeekday) {
    times.fromWeekday = WeekdayNumber(task.From);
    times.toWeekday = WeekdayNumber(task.To);
    if (times.fromWeekday == 0 || times.toWeekday == 0) return times;
    times.kind = TaskTimes::Kind::ByWeekday;
  } else {
    return times;
  }
  times.at = ParseTimeText(task.At);
  return times;
}

}  // namespace kestrune
