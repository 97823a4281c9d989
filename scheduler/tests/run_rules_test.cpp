// The rules every scheduled run follows, over a clock the test sets: a minute of warning
// before each run whatever second the ticks come at, the user's 推迟 and 取消本次, and what
// of them survives a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_control.h"
#include "core/run_state_file.h"
#include "test_support.h"

namespace kestrune {
namespace {

using testing::Recorder;

constexpr CalendarDate kDay{2026, 12, 16};  // a Wednesday
constexpr CalendarDate kNextDay{2026, 12, 17};

LocalMoment At(int h, int m, int s, CalendarDate date = kDay) { return {date, MakeTimeOfDay(h, m, s)}; }

TaskRecord EveryDay(std::string at, std::string action = "关机") {
  return {"按星期", "星期日", "星期日", std::move(at), std::move(action)};
}

class RunRules : public ::testing::Test {
 protected:
  explicit RunRules() { control_.KeepIn(RunStatePath(folder_.path()), At(0, 0, 0)); }

  // One tick of the task list; what it asked for.
  std::string Tick(const LocalMoment& now) {
    control_.TickTasks(table_, now, 0);
    return effects_.Take();
  }
  std::string Status(int row = 1) const { return std::string(table_.Cell(row, StatusColumn)); }
  // A new program on the same machine: the list as saved, and what the state file kept.
  void Restart(const LocalMoment& now) {
    control_.~RunControl();
    new (&control_) RunControl(effects_);
    control_.KeepIn(RunStatePath(folder_.path()), now);
  }

  testing::TempFolder folder_;
  Recorder effects_;
  TaskTable table_;
  RunControl control_{effects_};
};

// Ticks that miss the warning's own second still warn, counting the seconds actually left.
TEST_F(RunRules, TicksThatSkipTheWarningSecond) {
  for (const int skipped : {1, 5, 59}) {
    TaskTable table;
    table.AppendTask(EveryDay("23:00:00"));
    RunControl control(effects_);
    const auto tick = [&](const LocalMoment& now) {
      control.TickTasks(table, now, 0);
      return effects_.Take();
    };
    EXPECT_EQ(tick(At(22, 58, 59)), "");
    EXPECT_EQ(tick(At(22, 59, skipped)), "warn " + std::to_string(60 - skipped) + " 关机") << skipped;
    EXPECT_EQ(tick(At(22, 59, 59)), "") << skipped;
    EXPECT_EQ(tick(At(23, 0, 0)), "run 关机") << skipped;
  }
}

TEST_F(RunRules, ARunFoundDueUnwarnedWaitsAMinute) {
  table_.AppendTask(EveryDay("23:00:00"));
  // Started after the time, or the clock set forward past it, or a resume after it: alike.
  EXPECT_EQ(Tick(At(23, 10, 0)), "warn 60 关机");
  EXPECT_EQ(Status(), "0时1分0秒");
  EXPECT_EQ(Tick(At(23, 10, 59)), "");
  EXPECT_EQ(Status(), "0时0分1秒");
  EXPECT_EQ(Tick(At(23, 11, 0)), "run 关机");
  EXPECT_EQ(Status(), "0");
  // The program survived (standby): the day's curfew comes again, a minute after the next tick.
  EXPECT_EQ(Tick(At(23, 40, 0)), "warn 60 关机");
  EXPECT_EQ(Tick(At(23, 41, 0)), "run 关机");
}

TEST_F(RunRules, TheClockSetBackTakesTheWarningAway) {
  table_.AppendTask(EveryDay("23:00:00"));
  EXPECT_EQ(Tick(At(22, 59, 30)), "warn 30 关机");
  EXPECT_EQ(Tick(At(21, 59, 40)), "hide");
  EXPECT_EQ(Status(), "1时0分20秒");
  EXPECT_EQ(Tick(At(22, 59, 0)), "warn 60 关机");
  EXPECT_EQ(Tick(At(23, 0, 0)), "run 关机");
}

TEST_F(RunRules, TwoCallsInOneSecondGiveOneCountAndADismissedWarningStaysAway) {
  table_.AppendTask(EveryDay("23:00:00"));
  table_.AppendTask(EveryDay("23:00:30", "待机"));
  EXPECT_EQ(Tick(At(22, 59, 0)), "warn 60 关机");
  EXPECT_EQ(Tick(At(22, 59, 0)), "");
  // A second run within the minute: the window takes its name and counts on.
  EXPECT_EQ(Tick(At(22, 59, 30)), "warn 60 待机");
  control_.Dismissed();
  EXPECT_EQ(Tick(At(22, 59, 45)), "");
  EXPECT_EQ(Tick(At(23, 0, 0)), "run 关机");
  // 关机 ran and the program survived it: its curfew is warned anew.
  EXPECT_EQ(Tick(At(23, 0, 30)), "warn 60 关机; run 待机");
}

TEST_F(RunRules, PostponingTwiceMovesEveryRunTheWarningStandsFor) {
  table_.AppendTask(EveryDay("23:00:00"));
  table_.AppendTask(EveryDay("23:00:20", "待机"));
  EXPECT_EQ(Tick(At(22, 59, 30)), "warn 30 关机; warn 50 待机");
  control_.Postpone(5, At(22, 59, 40));
  EXPECT_EQ(Tick(At(22, 59, 41)), "");
  EXPECT_EQ(Status(1), "0时4分59秒（已推迟）");
  EXPECT_EQ(Status(2), "0时4分59秒（已推迟）");
  EXPECT_EQ(Tick(At(23, 0, 30)), "") << "nothing at the old times";
  EXPECT_EQ(Tick(At(23, 3, 40)), "warn 60 关机; warn 60 待机");
  control_.Postpone(10, At(23, 3, 50));
  EXPECT_EQ(Tick(At(23, 12, 50)), "warn 60 关机; warn 60 待机");
  EXPECT_EQ(Tick(At(23, 13, 50)), "run 关机; run 待机");
}

TEST_F(RunRules, CancellingDropsTheDayButNotTheNext) {
  table_.AppendTask(EveryDay("23:00:00"));
  EXPECT_EQ(Tick(At(22, 59, 0)), "warn 60 关机");
  EXPECT_FALSE(control_.Cancel().quickStopped);
  EXPECT_EQ(Tick(At(23, 0, 0)), "");
  EXPECT_EQ(Status(), CancelledText);
  EXPECT_EQ(Tick(At(23, 50, 0)), "") << "no curfew on a cancelled day";
  EXPECT_EQ(Tick(At(22, 59, 0, kNextDay)), "warn 60 关机");
  EXPECT_EQ(Tick(At(23, 0, 0, kNextDay)), "run 关机");
}

TEST_F(RunRules, APostponedTimePastMidnight) {
  table_.AppendTask(EveryDay("23:55:00"));
  EXPECT_EQ(Tick(At(23, 54, 0)), "warn 60 关机");
  control_.Postpone(15, At(23, 54, 0));
  EXPECT_EQ(Tick(At(23, 59, 0)), "");
  EXPECT_EQ(Status(), "0时10分0秒（已推迟）");
  // The new day's own run is planned for 23:55; the moved one comes first.
  EXPECT_EQ(Tick(At(0, 0, 0, kNextDay)), "");
  EXPECT_EQ(Status(), "0时9分0秒（已推迟）");
  EXPECT_EQ(Tick(At(0, 8, 0, kNextDay)), "warn 60 关机");
  EXPECT_EQ(Tick(At(0, 9, 0, kNextDay)), "run 关机");
  EXPECT_EQ(Tick(At(0, 9, 1, kNextDay)), "");
  EXPECT_EQ(Status(), "23时45分59秒");
}

TEST_F(RunRules, ChoicesSurviveARestartOnTheSameDay) {
  table_.AppendTask(EveryDay("23:00:00"));
  table_.AppendTask(EveryDay("22:00:00", "待机"));
  EXPECT_EQ(Tick(At(21, 59, 0)), "warn 60 待机");
  control_.Cancel();
  EXPECT_EQ(Tick(At(22, 59, 0)), "warn 60 关机");
  control_.Postpone(30, At(22, 59, 0));

  // Ended and started again at 23:10: the cancelled day stays quiet, the moved run keeps its time.
  Restart(At(23, 10, 0));
  EXPECT_EQ(Tick(At(23, 10, 0)), "");
  EXPECT_EQ(Status(1), "0时19分0秒（已推迟）");
  EXPECT_EQ(Status(2), CancelledText);
  EXPECT_EQ(Tick(At(23, 28, 0)), "warn 60 关机");

  // Started again after the moved time: warned first, then run.
  Restart(At(23, 40, 0));
  EXPECT_EQ(Tick(At(23, 40, 0)), "warn 60 关机");
  EXPECT_EQ(Tick(At(23, 41, 0)), "run 关机");

  // The next day nothing of it is left, and the file is gone with it.
  Restart(At(8, 0, 0, kNextDay));
  EXPECT_EQ(Tick(At(21, 59, 0, kNextDay)), "warn 60 待机");
  EXPECT_FALSE(std::filesystem::exists(RunStatePath(folder_.path())));
}

TEST_F(RunRules, DeletedTasksTakeTheirRunsAlong) {
  table_.AppendTask(EveryDay("23:00:00"));
  EXPECT_EQ(Tick(At(22, 59, 0)), "warn 60 关机");
  control_.Postpone(5, At(22, 59, 0));
  table_.RemoveAllTasks();
  control_.TasksDeleted(table_);
  EXPECT_EQ(Tick(At(23, 10, 0)), "");
  Restart(At(23, 10, 0));
  EXPECT_EQ(Tick(At(23, 10, 0)), "");
}

TEST_F(RunRules, QuickModeAtATimeAndAsACountdown) {
  QuickRun& quick = control_.Quick();
  control_.StartQuick(QuickKind::AtTime, MakeTimeOfDay(23, 0, 0).seconds, "待机", At(22, 58, 0));
  EXPECT_EQ(control_.TickQuick(At(22, 58, 30), false).label, "剩余时间：0时1分30秒");
  // A stall across the warning's second and the time itself: warned, then run a minute on.
  const QuickRun::Step late = control_.TickQuick(At(23, 0, 5), false);
  EXPECT_EQ(effects_.Take(), "warn 60 待机");
  EXPECT_EQ(late.label, "剩余时间：0时1分0秒");
  EXPECT_EQ(control_.TickQuick(At(23, 1, 5), false).end, ActionEnd::ReturnToCaller);
  EXPECT_EQ(effects_.Take(), "run 待机");
  EXPECT_TRUE(quick.Running()) << "at a time of day it comes back the next day";
  EXPECT_EQ(control_.TickQuick(At(23, 2, 0), false).label, "剩余时间：0时2分0秒");
  EXPECT_EQ(control_.TickQuick(At(22, 59, 0, kNextDay), false).label, "剩余时间：0时1分0秒");
  EXPECT_EQ(effects_.Take(), "warn 60 待机");

  // 倒计时: hours, minutes and seconds from the start.
  control_.StartQuick(QuickKind::Countdown, 90, "关机", At(12, 0, 0));
  EXPECT_EQ(effects_.Take(), "hide") << "the old run's warning goes with it";
  EXPECT_EQ(control_.TickQuick(At(12, 0, 0), false).label, "剩余时间：0时1分30秒");
  EXPECT_EQ(control_.TickQuick(At(12, 0, 31), false).label, "剩余时间：0时0分59秒");
  EXPECT_EQ(effects_.Take(), "warn 59 关机");
  const QuickRun::Step done = control_.TickQuick(At(12, 1, 30), false);
  EXPECT_TRUE(done.stopped);
  EXPECT_EQ(effects_.Take(), "run 关机");
  EXPECT_FALSE(quick.Running());
}

TEST_F(RunRules, QuickModePostponedAndCancelled) {
  control_.StartQuick(QuickKind::Countdown, 30, "关机", At(12, 0, 0));
  control_.TickQuick(At(12, 0, 0), false);
  EXPECT_EQ(effects_.Take(), "warn 30 关机");
  control_.Postpone(5, At(12, 0, 10));
  EXPECT_EQ(control_.TickQuick(At(12, 0, 30), false).label, "剩余时间：0时4分40秒（已推迟）");
  EXPECT_EQ(effects_.Take(), "");
  control_.TickQuick(At(12, 4, 10), false);
  EXPECT_EQ(effects_.Take(), "warn 60 关机");
  EXPECT_TRUE(control_.Cancel().quickStopped);
  EXPECT_FALSE(control_.Quick().Running());
  EXPECT_EQ(control_.TickQuick(At(12, 5, 10), false).end, ActionEnd::ReturnToCaller);
  EXPECT_EQ(effects_.Take(), "");
}

TEST_F(RunRules, TheIdleActionIsWarnedAndInputTakesTheWarningAway) {
  IdleConfig rules;
  rules.actionEnabled = 1;
  rules.actionMinutes = 2;
  rules.actionName = "关机";
  control_.Idle().Configure(rules);
  const auto idle = [&](std::uint32_t input, std::uint32_t ms) {
    control_.TickIdle(input, ms);
    return effects_.Take();
  };
  EXPECT_EQ(idle(100, 1000), "");  // a new period starts
  EXPECT_EQ(idle(100, 60000), "");
  EXPECT_EQ(idle(100, 61000), "warn 60 关机");
  EXPECT_EQ(idle(200, 90000), "hide") << "input in the minute";
  EXPECT_EQ(idle(200, 150000), "warn 60 关机");
  control_.Postpone(5, At(12, 0, 0));
  EXPECT_EQ(idle(200, 210000), "") << "moved five minutes on";
  EXPECT_EQ(idle(200, 450000), "warn 60 关机");
  control_.Cancel();
  EXPECT_EQ(idle(200, 600000), "") << "cancelled for this period";
  EXPECT_EQ(idle(300, 601000), "");
  EXPECT_EQ(idle(300, 662000), "warn 59 关机");
  EXPECT_EQ(idle(300, 721000), "run 关机");
}

TEST(RunStateFile, RoundTripsAndSkipsDamagedLines) {
  const std::vector<KeptRun> runs = {
      {EveryDay("23:00:00"), 20438, false, 1765929600},
      {TaskRecord{"按时间", "2026-12-01", "2026-12-31", "8:5:0", "待\t机\n"}, 20438, true, 0},
  };
  const std::vector<std::uint8_t> bytes = EncodeKeptRuns(runs);
  EXPECT_EQ(DecodeKeptRuns(bytes), runs);

  std::string damaged(bytes.begin(), bytes.end());
  damaged.insert(damaged.find('\n') + 1, "postponed\tx\t1\t\t\t\t\t\t\nnonsense\n");
  damaged.resize(damaged.size() - 3);  // the last line cut short
  EXPECT_EQ(DecodeKeptRuns({damaged.begin(), damaged.end()}), std::vector<KeptRun>{runs[0]});
  EXPECT_TRUE(DecodeKeptRuns({'x'}).empty());
}

}  // namespace
}  // namespace kestrune
