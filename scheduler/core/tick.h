#pragma once
// The scheduler tick: every 500 ms each task is weighed against the current moment.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "date_text.h"
#include "planned_run.h"
#include "scheduler_effects.h"
#include "task_record.h"
#include "task_runs.h"
#include "task_table.h"

namespace kestrune {

// Numbered 1 (Monday) to 7 (Sunday).
inline constexpr std::array<std::string_view, 7> WeekdayNames = {"星期一", "星期二", "星期三", "星期四",
                                                                 "星期五", "星期六", "星期日"};

inline constexpr std::string_view OutOfRangeText = "现在不在时间范围内";

// 1..7 for one of WeekdayNames, 0 for any other text.
int WeekdayNumber(std::string_view name);

enum class TaskOutcome { Skipped, Expired, OutOfRange, Pending, Due };

struct TaskEvaluation {
  TaskOutcome outcome = TaskOutcome::Skipped;
  std::string remaining;  // the text to show, for Pending

  bool operator==(const TaskEvaluation&) const = default;
};

// weekday: Monday 1 ... Sunday 7. Texts a damaged file may hold (a date, time or
// weekday name that cannot be read) make the task Skipped: it stays in the list,
// untouched, and never fires.
TaskEvaluation EvaluateTask(CalendarDate today, TimeOfDay timeOfDay, int weekday, const TaskRecord& task);

enum class TickEnd {
  Completed,
  RowRemoved,  // an expired row was removed and saved; the rest waits for the next tick
  EndProgram,  // an action ended the program
};

// One tick over the table. forceFlag is the main window's "强制执行" box. A task's run is
// warned as soon as a minute or less is left and runs when its time has come; a run found
// due without its warning (the program started late, the clock jumped) is warned for a full
// minute first. Runs the user moved keep their new time; a cancelled day stays quiet.
TickEnd RunTick(TaskTable& table, const LocalMoment& now, std::int16_t forceFlag, SchedulerEffects& effects,
                TaskRuns& runs, WarningRoll& roll);

}  // namespace kestrune
