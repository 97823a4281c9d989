#pragma once
// What the tick needs of a task's stored texts, read once: the dates or weekdays of its range
// and its time of day. The texts change only through the task table, which keeps these beside
// them, so a tick over a long list compares integers instead of parsing every text again.
#include <optional>

#include "date_text.h"
#include "task_record.h"

namespace kestrune {

struct TaskTimes {
  enum class Kind : unsigned char {
    Unreadable,  // an unknown mode, or a range that cannot be read: the tick skips the task
    ByDate,
    ByWeekday,
  };
  Kind kind = Kind::Unreadable;
  CalendarDate fromDate;  // ByDate
  CalendarDate toDate;
  int fromWeekday = 0;  // ByWeekday: 1 (Monday) .. 7
  int toWeekday = 0;
  std::optional<TimeOfDay> at;  // nullopt when the time text cannot be read
};

TaskTimes ReadTaskTimes(const TaskRecord& task);

}  // namespace kestrune
