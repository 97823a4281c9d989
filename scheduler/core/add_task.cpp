/*
 * Turns the add dialog's fields into a table row or a message that refuses them. AddTask hands the
 * form to CheckNewTask, which joins the three time fields and calls the check for the chosen mode;
 * the answer carries a row, a message and whether to save, and AddTask acts on it. A refused form
 * leaves the table as it was. DateFieldAfterChange works earlier, while a date is being typed.
 */
#include "add_task.h"

#include "remaining_time.h"

namespace kestrune {
namespace {

const MessageBoxContent kIncompleteDateRange{"数据不完整，请仔细检查！", "错误", MessageIcon::Error};
const MessageBoxContent kIncompleteWeekdays{"数据不完整，请仔细检查！", "错误", MessageIcon::Warning};
const MessageBoxContent kTimeIsOver{"time is over！", "错误", MessageIcon::Warning};
const MessageBoxContent kWeekdayIsOver{"weekday is over！", "错误", MessageIcon::Warning};
// A date text the conversion cannot read ("2010-05-", "2010-13-40") is refused in the
// same words and manner as the other checks of the dialog.
const MessageBoxContent kUnreadableDate{"日期无效，请仔细检查！", "错误", MessageIcon::Error};
const MessageBoxContent kUnreadableTime{"时间无效，请仔细检查！", "错误", MessageIcon::Error};

bool AnyBlank(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    if (IsBlank(text)) return true;
  }
  return false;
}

int DialogWeekdayPosition(std::string_view name) {
  for (std::size_t i = 0; i < DialogWeekdayNames.size(); ++i) {
    if (DialogWeekdayNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

AddTaskDecision Refuse(const MessageBoxContent& message) { return {std::nullopt, message, false}; }

AddTaskDecision CheckDateRange(const AddTaskForm& form, const std::string& time, const LocalMoment& now) {
  if (AnyBlank({form.dateFrom, form.dateTo, form.time[0], form.time[1], form.time[2], form.action})) {
    return Refuse(kIncompleteDateRange);
  }
  // Both dates and the time have to parse before RemainingTime is called, since the optionals are
  // dereferenced there.
  const auto from = ParseDateText(form.dateFrom);
  const auto to = ParseDateText(form.dateTo);
  if (!from || !to) return Refuse(kUnreadableDate);
  const auto at = ParseTimeText(time);
  if (!at) return Refuse(kUnreadableTime);
  // The last run (the last date at the time) must lie after both the first date at the
  // present time of day and the present moment.
  if (RemainingTime(*from, *to, now.time, *at) == "0" || RemainingTime(now.date, *to, now.time, *at) == "0") {
    return Refuse(kTimeIsOver);
  }
  return {TaskRecord{std::string(ModeByDate), form.dateFrom, form.dateTo, time, form.action}, std::nullopt, true};
}

AddTaskDecision CheckWeekdays(const AddTaskForm& form, const std::string& time) {
  if (AnyBlank({form.weekdayFrom, form.weekdayTo, form.time[0], form.time[1], form.time[2], form.action})) {
    return Refuse(kIncompleteWeekdays);
  }
  const int from = DialogWeekdayPosition(form.weekdayFrom);
  const int to = DialogWeekdayPosition(form.weekdayTo);
  if (from < 0 || to < 0) return Refuse(kIncompleteWeekdays);
  // Sunday has position 0, yet as the end of a range it counts as the week's last day. Monday to
  // Sunday (1, 0) passes, Sunday to Wednesday (0, 3) passes, Friday to Tuesday (5, 2) is refused.
  if (to != 0 && from > to) return Refuse(kWeekdayIsOver);
  if (!ParseTimeText(time)) return Refuse(kUnreadableTime);
  return {TaskRecord{std::string(ModeByWeekday), form.weekdayFrom, form.weekdayTo, time, form.action}, std::nullopt,
          true};
}

}  // namespace

// ISO weekdays run from Monday 1 to Sunday 7; the remainder turns 7 into 0, the place of Sunday in
// the list, and leaves the others.
int DialogWeekdayIndex(CalendarDate date) { return IsoWeekday(date) % 7; }

bool DateFieldAcceptsKey(int key) { return IsDigitOrBackspace(key) || key == '-'; }

std::string DateFieldAfterChange(std::string text) {
  // Each pass adds one character or returns. "2010-5" has length 6 and becomes "2010-05", then
  // length 7 makes it "2010-05-"; a 4 typed next gives "2010-05-4" and so "2010-05-04", where no
  // rule applies.
  for (;;) {
    const std::size_t length = text.size();
    const char last = length > 0 ? text.back() : '\0';
    const bool isDigit = last >= '0' && last <= '9';
    if (length == 4 || length == 7) {
      text += '-';
    } else if ((length == 6 && isDigit && last > '1') || (length == 9 && isDigit && last > '3')) {
      text.insert(length - 1, 1, '0');
    } else {
      return text;
    }
  }
}

AddTaskDecision CheckNewTask(const AddTaskForm& form, const LocalMoment& now) {
  const std::string time = JoinTimeText(form.time);
  switch (form.mode) {
    case AddMode::DateRange:
      return CheckDateRange(form, time, now);
    case AddMode::Weekday:
      return CheckWeekdays(form, time);
    case AddMode::None:
      break;
  }
  // With no mode chosen there is neither a row nor a message, but the save still takes place.
  return {std::nullopt, std::nullopt, true};
}

std::optional<MessageBoxContent> AddTask(const AddTaskForm& form, const LocalMoment& now, TaskTable& table,
                                         const std::function<void()>& saveTasks) {
  AddTaskDecision decision = CheckNewTask(form, now);
  // The row goes in before the save, so that a save reading the table finds it.
  if (decision.row) table.AppendTask(std::move(*decision.row));
  if (decision.save) saveTasks();
  return decision.message;
}

}  // namespace kestrune
