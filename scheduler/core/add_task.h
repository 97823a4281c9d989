#pragma once
// The add dialog's rules: date-field typing, the checks of a new task and the row it adds.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "date_text.h"
#include "message.h"
#include "task_record.h"
#include "task_table.h"
#include "time_fields.h"

namespace kestrune {

// The dialog's weekday lists start with Sunday.
inline constexpr std::array<std::string_view, 7> DialogWeekdayNames = {"星期日", "星期一", "星期二", "星期三",
                                                                       "星期四", "星期五", "星期六"};
// The quick mode's and the add dialog's action lists; OfferedActions leaves out what the
// system cannot do.
inline constexpr std::array<std::string_view, 6> ActionNames = {ActionLogOff,   ActionRestart,   ActionStandby,
                                                                ActionShutDown, ActionHibernate, ActionLock};

// Index into DialogWeekdayNames of a date's weekday (selected in both lists at start).
int DialogWeekdayIndex(CalendarDate date);

// Digits, "-" and backspace.
bool DateFieldAcceptsKey(int key);

// The text after a change: "-" appended at lengths 4 and 7, a "0" put before a month
// digit above 1 or a day digit above 3, repeated until nothing changes. The caret then
// goes to the end.
std::string DateFieldAfterChange(std::string text);

enum class AddMode { None, DateRange, Weekday };

// The dialog's fields as the user left them.
struct AddTaskForm {
  AddMode mode = AddMode::Weekday;
  std::string dateFrom, dateTo;        // TxtData(0), TxtData(1)
  std::string weekdayFrom, weekdayTo;  // Combo2(0), Combo2(1)
  TimeFieldTexts time;                 // Text1(0..2)
  std::string action;                  // Combo1
};

struct AddTaskDecision {
  std::optional<TaskRecord> row;             // append this row, then save
  std::optional<MessageBoxContent> message;  // refused: show this, change nothing
  bool save = false;                         // call SaveTasks (with or without a row)
};

AddTaskDecision CheckNewTask(const AddTaskForm& form, const LocalMoment& now);

// The add button: checks, appends and saves. Returns the message to show, if refused.
std::optional<MessageBoxContent> AddTask(const AddTaskForm& form, const LocalMoment& now, TaskTable& table,
                                         const std::function<void()>& saveTasks);

}  // namespace kestrune
