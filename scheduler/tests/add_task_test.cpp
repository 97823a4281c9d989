/*
 * Exercises the add-task logic without a window: typing into the date field, checking a filled
 * form, and appending and saving the result. Two builders make forms for the date and weekday
 * modes. CheckNewTask turns a form into a decision carrying a row or a message, and AddTask takes
 * the same form together with a table and a save callback. The current moment is passed in as a
 * value, so results do not depend on the clock of the machine running the tests.
 */
#include "core/add_task.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune {
namespace {

using ::testing::MockFunction;

// Types each character as a key and applies the change rules after it, as the field does.
std::string Type(std::string text, std::string_view keys) {
  // A rejected key skips the change rules as well, while a backspace still goes through them. That
  // is why one backspace on "2010-05-" seems to do nothing: the pop leaves "2010-05" and the rules
  // put the dash back.
  for (char key : keys) {
    if (!DateFieldAcceptsKey(key)) continue;
    if (key == KeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else {
      text += key;
    }
    text = DateFieldAfterChange(text);
  }
  return text;
}

TEST(AddTask, DateFieldTyping) {
  // A month digit of 5 cannot start a two-digit month, so "20105" is padded to "2010-05-", whereas
  // 1 may still become 10 to 12 and waits as "2010-1". Typing a dash after "2010" doubles it,
  // because the rules have already added one.
  const struct {
    const char* before;
    const char* keys;
    const char* after;
  } cases[] = {
      {"", "2010", "2010-"},
      {"", "20105", "2010-05-"},
      {"", "201056", "2010-05-06"},
      {"", "20101", "2010-1"},
      {"", "2010-", "2010--"},
      {"", "201012", "2010-12-"},
      {"", "2010123", "2010-12-3"},
      {"", "20101231", "2010-12-31"},
      {"", "2010a/ 5", "2010-05-"},
      {"2010-05-", "\b", "2010-05-"},
      {"2010-05-06", "\b\b", "2010-05-"},
  };
  for (const auto& c : cases) EXPECT_EQ(Type(c.before, c.keys), c.after) << c.before << " + " << c.keys;
}

AddTaskForm DateRange(std::string from, std::string to, TimeFieldTexts time) {
  AddTaskForm form;
  form.mode = AddMode::DateRange;
  form.dateFrom = std::move(from);
  form.dateTo = std::move(to);
  // The weekdays are filled in although the mode is DateRange; the expected rows must still carry
  // the two dates and not these.
  form.weekdayFrom = form.weekdayTo = "星期三";
  form.time = std::move(time);
  form.action = "关机";
  return form;
}

AddTaskForm Weekdays(std::string from, std::string to) {
  AddTaskForm form;
  form.mode = AddMode::Weekday;
  form.weekdayFrom = std::move(from);
  form.weekdayTo = std::move(to);
  // The fields are kept as typed, without padding, so the expected rows read "22:0:0" and not
  // "22:00:00".
  form.time = {"22", "0", "0"};
  form.action = "待机";
  return form;
}

TEST(AddTask, Checks) {
  const CalendarDate day{2010, 5, 6};
  const LocalMoment at21{day, MakeTimeOfDay(21, 0, 0)};
  const LocalMoment at2230{day, MakeTimeOfDay(22, 30, 0)};
  const MessageBoxContent incompleteDates{"数据不完整，请仔细检查！", "错误", MessageIcon::Error};
  // Same text and title as for dates but with a Warning icon. The messages are compared whole, so
  // the two cannot share one constant.
  const MessageBoxContent incompleteWeekdays{"数据不完整，请仔细检查！", "错误", MessageIcon::Warning};
  const MessageBoxContent timeIsOver{"time is over！", "错误", MessageIcon::Warning};
  const MessageBoxContent weekdayIsOver{"weekday is over！", "错误", MessageIcon::Warning};
  const MessageBoxContent badDate{"日期无效，请仔细检查！", "错误", MessageIcon::Error};
  // Each case expects either a row or a message, never both and never neither.
  const struct {
    const char* name;
    AddTaskForm form;
    LocalMoment now;
    std::optional<TaskRecord> row;
    std::optional<MessageBoxContent> message;
  } cases[] = {
      {"same day, before the time", DateRange("2010-05-06", "2010-05-06", {"22", "0", "0"}), at21,
       TaskRecord{"按时间", "2010-05-06", "2010-05-06", "22:0:0", "关机"}, std::nullopt},
      {"same day, after the time", DateRange("2010-05-06", "2010-05-06", {"22", "0", "0"}), at2230, std::nullopt,
       timeIsOver},
      {"tomorrow only, earlier time of day", DateRange("2010-05-07", "2010-05-07", {"22", "0", "0"}), at2230,
       std::nullopt, timeIsOver},
      {"tomorrow to the day after", DateRange("2010-5-7", "2010-5-8", {"8", "5", "0"}), at2230,
       TaskRecord{"按时间", "2010-5-7", "2010-5-8", "8:5:0", "关机"}, std::nullopt},
      {"empty seconds, dates", DateRange("2010-05-06", "2010-05-07", {"22", "0", " "}), at21, std::nullopt,
       incompleteDates},
      {"empty date", DateRange("", "2010-05-07", {"22", "0", "0"}), at21, std::nullopt, incompleteDates},
      {"unfinished date", DateRange("2010-05-", "2010-05-07", {"22", "0", "0"}), at21, std::nullopt, badDate},
      {"impossible date", DateRange("2010-05-06", "2010-13-40", {"22", "0", "0"}), at21, std::nullopt, badDate},
      {"Wednesday to Monday", Weekdays("星期三", "星期一"), at21, std::nullopt, weekdayIsOver},
      {"Wednesday to Sunday", Weekdays("星期三", "星期日"), at21,
       TaskRecord{"按星期", "星期三", "星期日", "22:0:0", "待机"}, std::nullopt},
      {"Sunday to Wednesday", Weekdays("星期日", "星期三"), at21,
       TaskRecord{"按星期", "星期日", "星期三", "22:0:0", "待机"}, std::nullopt},
      {"empty weekday", Weekdays("", "星期三"), at21, std::nullopt, incompleteWeekdays},
  };
  for (const auto& c : cases) {
    const AddTaskDecision decision = CheckNewTask(c.form, c.now);
    EXPECT_EQ(decision.row, c.row) << c.name;
    EXPECT_EQ(decision.message, c.message) << c.name;
    // The save flag has to follow the row: a refused form must not cause a write.
    EXPECT_EQ(decision.save, c.row.has_value()) << c.name;
  }
}

TEST(AddTask, AppendsAndSavesOnlyWhatIsAccepted) {
  TaskTable table;
  MockFunction<void()> save;
  const LocalMoment now{{2010, 5, 6}, MakeTimeOfDay(21, 0, 0)};
  // Four AddTask calls follow but three saves are expected: the two weekday tasks and the form
  // with mode None. The form with the unfinished date is refused and does not save.
  EXPECT_CALL(save, Call()).Times(3);

  EXPECT_EQ(AddTask(Weekdays("星期一", "星期五"), now, table, save.AsStdFunction()), std::nullopt);
  EXPECT_EQ(AddTask(Weekdays("星期一", "星期五"), now, table, save.AsStdFunction()), std::nullopt)
      << "the same task again is no error";
  EXPECT_NE(AddTask(DateRange("2010-05-", "2010-05-07", {"22", "0", "0"}), now, table, save.AsStdFunction()),
            std::nullopt);
  EXPECT_EQ(table.TaskCount(), 2);

  AddTaskForm neither = Weekdays("星期一", "星期五");
  // With no mode chosen there is no error and no new row, so the count stays at 2.
  neither.mode = AddMode::None;
  EXPECT_EQ(AddTask(neither, now, table, save.AsStdFunction()), std::nullopt);
  EXPECT_EQ(table.TaskCount(), 2);
}

TEST(AddTask, DialogListsStartOnTodaysWeekday) {
  // 2026-12-20 is a Sunday and 2026-12-16, four days earlier, a Wednesday. Looking the name up
  // through the index checks the list and the index together.
  EXPECT_EQ(DialogWeekdayNames[DialogWeekdayIndex({2026, 12, 20})], "星期日");
  EXPECT_EQ(DialogWeekdayNames[DialogWeekdayIndex({2026, 12, 16})], "星期三");
}

}  // namespace
}  // namespace kestrune
