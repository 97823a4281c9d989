/*
 * Checks the scheduler's periodic step on two levels. The EvaluateTask tests give one task record,
 * a date, a time and a weekday, and compare the outcome and the remaining-time text. The Tick
 * tests put rows in a table and run whole ticks at chosen moments, so no real clock is involved.
 * Table, run records and warning state live in the fixture and carry over from one tick to the
 * next within a test, so the order of the RunAt calls matters.
 */
#include "core/tick.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

constexpr CalendarDate kToday{2026, 12, 16};  // a Wednesday (3)

// Fills the record in the order mode, from, to, time, action. The strings are taken as given, so a
// test can pass malformed dates and times.
TaskRecord ByDate(std::string from, std::string to, std::string at, std::string action = "关机") {
  return {"按时间", std::move(from), std::move(to), std::move(at), std::move(action)};
}

TaskRecord ByWeekday(std::string from, std::string to, std::string at = "23:00:00") {
  return {"按星期", std::move(from), std::move(to), std::move(at), "关机"};
}

TEST(EvaluateTask, DateRanges) {
  // The cases run at noon, so a task at 13:30:15 has 1 hour, 30 minutes and 15 seconds left. A
  // time equal to noon is already due, and so is "8:5:0", which is read without padding zeros.
  const TimeOfDay noon = MakeTimeOfDay(12, 0, 0);
  const struct {
    const char* name;
    TaskRecord task;
    TaskEvaluation expected;
  } cases[] = {
      {"later today", ByDate("2026-12-16", "2026-12-16", "13:30:15"), {TaskOutcome::Pending, "1时30分15秒"}},
      {"time reached", ByDate("2026-12-01", "2026-12-31", "12:00:00"), {TaskOutcome::Due, ""}},
      {"time passed", ByDate("2026-12-01", "2026-12-31", "8:5:0"), {TaskOutcome::Due, ""}},
      {"ended yesterday", ByDate("2026-12-01", "2026-12-15", "23:00:00"), {TaskOutcome::Expired, ""}},
      {"starts tomorrow", ByDate("2026-12-17", "2026-12-18", "23:00:00"), {TaskOutcome::OutOfRange, ""}},
      {"start after its end, on the end day",
       ByDate("2026-12-20", "2026-12-16", "23:00:00"),
       {TaskOutcome::Skipped, ""}},
      {"unreadable start", ByDate("2026-12-", "2026-12-31", "23:00:00"), {TaskOutcome::Skipped, ""}},
      {"unreadable end", ByDate("2026-12-01", "2026-13-40", "23:00:00"), {TaskOutcome::Skipped, ""}},
      {"unreadable time", ByDate("2026-12-01", "2026-12-31", "25:00:00"), {TaskOutcome::Skipped, ""}},
      {"empty mode", TaskRecord{}, {TaskOutcome::Skipped, ""}},
      {"other mode", TaskRecord{"x", "2026-12-01", "2026-12-31", "23:00:00", "关机"}, {TaskOutcome::Skipped, ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateTask(kToday, noon, 3, c.task), c.expected) << c.name;
}

// Ranges do not wrap round the week: Friday to Tuesday matches no day. Sunday is the exception, as
// it is day 7 at the end of a range but also stands before Monday at the start. Sunday to
// Wednesday therefore covers 7, 1, 2 and 3, and Sunday to Sunday the whole week.
TEST(EvaluateTask, WeekdayRanges) {
  const char* mon = "星期一";
  const char* wed = "星期三";
  const char* fri = "星期五";
  const char* sat = "星期六";
  const char* sun = "星期日";
  const char* tue = "星期二";
  const struct {
    const char* from;
    const char* to;
    std::vector<int> activeDays;
  } cases[] = {
      {mon, fri, {1, 2, 3, 4, 5}},
      {sat, sun, {6, 7}},
      {sun, wed, {1, 2, 3, 7}},
      {sun, sun, {1, 2, 3, 4, 5, 6, 7}},
      {fri, tue, {}},
      {wed, wed, {3}},
      {"星期八", fri, {}},
      {mon, "", {}},
  };
  for (const auto& c : cases) {
    for (int weekday = 1; weekday <= 7; ++weekday) {
      const bool active = std::find(c.activeDays.begin(), c.activeDays.end(), weekday) != c.activeDays.end();
      // A name that is not a weekday gives number 0, and the task must then be skipped. With two
      // known names, a day outside the range is out of range instead.
      const bool known = WeekdayNumber(c.from) != 0 && WeekdayNumber(c.to) != 0;
      const TaskOutcome expected =
          active ? TaskOutcome::Pending : (known ? TaskOutcome::OutOfRange : TaskOutcome::Skipped);
      // The tasks are set for 23:00:00 and evaluated at 22:00, so an active day is pending and not
      // yet due. The weekday is passed separately from the date, which lets one fixed date serve
      // all seven days.
      EXPECT_EQ(EvaluateTask(kToday, MakeTimeOfDay(22, 0, 0), weekday, ByWeekday(c.from, c.to)).outcome, expected)
          << c.from << "-" << c.to << " on day " << weekday;
    }
  }
}

class Tick : public ::testing::Test {
 protected:
  TickEnd RunAt(CalendarDate date, TimeOfDay time, std::int16_t force = 0) {
    return RunTick(table_, LocalMoment{date, time}, force, effects_, runs_, roll_);
  }

  TaskTable table_;
  TaskRuns runs_;
  WarningRoll roll_;
  // A strict mock fails the test on a call that was not announced, so ticks without an expectation
  // also prove that nothing was warned, run or saved.
  StrictMock<testing::MockEffects> effects_;
};

// A task from today to today at 23:00:00, followed through its last day.
TEST_F(Tick, FollowsATaskThroughItsLastDay) {
  table_.AppendTask(ByDate("2026-12-16", "2026-12-16", "23:00:00"));

  // One hour ahead only the status text changes; the warning is first expected at 22:59:00, with
  // 60 seconds left.
  EXPECT_EQ(RunAt(kToday, MakeTimeOfDay(22, 0, 0)), TickEnd::Completed);
  EXPECT_EQ(table_.Cell(1, StatusColumn), "1时0分0秒");

  // The second tick of the same second raises nothing more: one count.
  EXPECT_CALL(effects_, ShowWarning(60, "关机")).Times(1);
  RunAt(kToday, MakeTimeOfDay(22, 59, 0));
  RunAt(kToday, MakeTimeOfDay(22, 59, 0));
  EXPECT_EQ(table_.Cell(1, StatusColumn), "0时1分0秒");

  RunAt(kToday, MakeTimeOfDay(22, 59, 1));
  EXPECT_EQ(table_.Cell(1, StatusColumn), "0时0分59秒");

  EXPECT_CALL(effects_, RunAction("关机", true)).WillOnce(Return(ActionEnd::ReturnToCaller));
  // The force value 1 must reach RunAction as true; the ticks in the ordering test below leave it
  // at 0 and expect false.
  RunAt(kToday, MakeTimeOfDay(23, 0, 0), 1);
  EXPECT_EQ(table_.Cell(1, StatusColumn), "0");
  // Still due after an action the program survives: it comes again, after a minute's warning.
  EXPECT_CALL(effects_, ShowWarning(60, "关机"));
  // gMock tries the newest matching expectation first, so this warning is counted there and does
  // not break the Times(1) set above.
  RunAt(kToday, MakeTimeOfDay(23, 30, 0), 1);
  EXPECT_EQ(table_.Cell(1, StatusColumn), "0时1分0秒");

  EXPECT_CALL(effects_, SaveTasks());
  // At midnight the end date lies in the past, so the row is removed and the list saved.
  EXPECT_EQ(RunAt({2026, 12, 17}, MakeTimeOfDay(0, 0, 0)), TickEnd::RowRemoved);
  EXPECT_EQ(table_.TaskCount(), 0);
}

TEST_F(Tick, RemovesOneExpiredRowPerTick) {
  table_.AppendTask(ByDate("2026-12-01", "2026-12-10", "8:00:00"));
  table_.AppendTask(ByWeekday("星期一", "星期五"));
  table_.AppendTask(ByDate("2026-12-01", "2026-12-11", "8:00:00"));
  EXPECT_CALL(effects_, SaveTasks()).Times(2);

  // Row 1 has expired and ends the tick, so the weekday task behind it moves up to row 1 without
  // having been evaluated.
  EXPECT_EQ(RunAt(kToday, MakeTimeOfDay(22, 0, 0)), TickEnd::RowRemoved);
  EXPECT_EQ(table_.TaskCount(), 2);
  EXPECT_EQ(table_.Cell(1, StatusColumn), "") << "the tick ended at the removal";

  // Now the weekday task is evaluated first and gets its hour, from 22:00 to 23:00, before the
  // expired row behind it is removed.
  EXPECT_EQ(RunAt(kToday, MakeTimeOfDay(22, 0, 0)), TickEnd::RowRemoved);
  EXPECT_EQ(table_.TaskCount(), 1);
  EXPECT_EQ(table_.Cell(1, StatusColumn), "1时0分0秒");
}

TEST_F(Tick, HandlesRowsInOrderAndStopsWhenTheProgramEnds) {
  table_.AppendTask(ByDate("2026-12-17", "2026-12-18", "8:00:00"));
  table_.AppendTask(ByDate("2026-12-16", "2026-12-16", "8:00:00", "待机"));
  table_.AppendTask(TaskRecord{});
  table_.AppendTask(ByDate("2026-12-16", "2026-12-16", "9:00:00", "重启"));
  table_.AppendTask(ByWeekday("星期一", "星期五"));
  // Started after both times: each is warned first, and both run a minute later, in order.
  {
    InSequence order;
    EXPECT_CALL(effects_, ShowWarning(60, "待机"));
    EXPECT_CALL(effects_, ShowWarning(60, "重启"));
  }
  EXPECT_EQ(RunAt(kToday, MakeTimeOfDay(10, 0, 0)), TickEnd::Completed);
  EXPECT_EQ(table_.Cell(2, StatusColumn), "0时1分0秒");
  {
    InSequence order;
    EXPECT_CALL(effects_, RunAction("待机", false)).WillOnce(Return(ActionEnd::ReturnToCaller));
    EXPECT_CALL(effects_, RunAction("重启", false)).WillOnce(Return(ActionEnd::EndProgram));
  }
  // One minute after the warnings both tasks run. The first action returns, so the tick goes on to
  // the next row; the second ends the program and the tick with it. Row 5 keeps the text of the
  // 10:00 tick, 13 hours before 23:00, where a new evaluation would have given 12 hours and 59
  // minutes.
  EXPECT_EQ(RunAt(kToday, MakeTimeOfDay(10, 1, 0)), TickEnd::EndProgram);
  EXPECT_EQ(table_.Cell(1, StatusColumn), OutOfRangeText);
  EXPECT_EQ(table_.Cell(2, StatusColumn), "0");
  EXPECT_EQ(table_.Cell(3, StatusColumn), "") << "an empty row is skipped";
  EXPECT_EQ(table_.Cell(4, StatusColumn), "0");
  EXPECT_EQ(table_.Cell(5, StatusColumn), "13时0分0秒") << "not reached after the program ended";
}

TEST_F(Tick, AnEmptyListDoesNothing) { EXPECT_EQ(RunAt(kToday, MakeTimeOfDay(10, 0, 0)), TickEnd::Completed); }

}  // namespace
}  // namespace kestrune
