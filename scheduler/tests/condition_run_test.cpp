// Conditional runs over recorded sample series: a program ending, the processor or the
// network quiet for some minutes, alone or together, with the minute of warning and the
// user's 推迟 and 取消本次.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/run_control.h"
#include "test_support.h"

namespace kestrune {
namespace {

using testing::Recorder;

// Two processors' worth of 100-ns units in one sampling interval.
constexpr std::uint64_t kIntervalUnits = 2 * 5 * 10'000'000ull;
constexpr std::uint64_t kInterface = 17;

// What the machine does during the interval that ends at a second: the processor's use in
// percent, the network's KB/s, whether the program still runs.
struct Machine {
  std::function<double(int)> busy = [](int) { return 0.0; };
  std::function<double(int)> traffic = [](int) { return 0.0; };
  std::function<bool(int)> running = [](int) { return true; };
};

class ConditionRules : public ::testing::Test {
 protected:
  ConditionSample Read(int second) {
    if (second > readAt_) {
      const double part = (second - readAt_) / 5.0;
      const auto units = static_cast<std::uint64_t>(kIntervalUnits * part);
      const auto busy = static_cast<std::uint64_t>(units * machine_.busy(second) / 100.0);
      // Kernel time includes idle time, as the system counts it.
      cpu_.idle += units - busy;
      cpu_.kernel += units - busy + busy / 2;
      cpu_.user += busy - busy / 2;
      bytes_ += static_cast<std::uint64_t>(machine_.traffic(second) * 1024.0 * (second - readAt_));
      readAt_ = second;
    }
    ConditionSample sample;
    sample.ms = second * 1000ll;
    sample.programRunning = machine_.running(second);
    sample.cpu = cpu_;
    sample.interfaces = interfaces_ ? std::optional(std::vector<InterfaceBytes>{{kInterface, bytes_, bytes_ / 4}})
                                    : std::vector<InterfaceBytes>{};
    return sample;
  }

  std::string Arm(ConditionPlan plan) { return control_.ArmCondition(std::move(plan), Read(now_)); }

  // Ticks once a second up to `second`, sampling as the run asks; what the rules did, with
  // the second each thing happened at.
  std::string RunTo(int second) {
    std::string said;
    while (now_ < second) {
      ++now_;
      if (control_.Condition().WantsSample(now_ * 1000ll)) control_.Condition().Sample(Read(now_));
      control_.TickCondition(now_ * 1000ll);
      const std::string step = effects_.Take();
      if (!step.empty()) said += (said.empty() ? "" : "; ") + std::to_string(now_) + ": " + step;
    }
    return said;
  }
  // The machine slept: no tick, no sample, for `seconds`.
  void Sleep(int seconds) {
    Read(now_);
    now_ += seconds;
    readAt_ = now_;
  }

  static ConditionPlan Plan(std::optional<ProgramTarget> program, std::optional<QuietRule> cpu,
                            std::optional<QuietRule> net, ConditionJoin join = ConditionJoin::All) {
    return ConditionPlan{std::move(program), cpu, net, join, "待机", false};
  }

  Recorder effects_;
  RunControl control_{effects_};
  Machine machine_;
  int now_ = 1000;
  int readAt_ = 1000;
  CpuTimes cpu_{};
  std::uint64_t bytes_ = 0;
  bool interfaces_ = true;
};

const ProgramTarget kBackup{4242, "backup.exe"};

TEST_F(ConditionRules, ProgramEndWarnsAMinuteThenRunsOnce) {
  machine_.running = [](int s) { return s < 1012; };
  ASSERT_EQ(Arm(Plan(kBackup, {}, {})), "");
  // Seen at the first sample after it ended; the action a minute later, then disarmed.
  EXPECT_EQ(RunTo(1200), "1015: warn 60 待机; 1075: run 待机");
  EXPECT_FALSE(control_.Condition().Armed());
}

TEST_F(ConditionRules, AProgramAlreadyGoneIsToldNotRun) {
  machine_.running = [](int) { return false; };
  EXPECT_EQ(Arm(Plan(kBackup, {}, {})), "程序 backup.exe（PID 4242）已经结束，条件执行没有启动。");
  EXPECT_EQ(Arm(Plan(ProgramTarget{0, "nosuch.exe"}, {}, {})), "没有名为 nosuch.exe 的程序在运行，条件执行没有启动。");
  EXPECT_FALSE(control_.Condition().Armed());
  EXPECT_EQ(RunTo(1100), "");
  EXPECT_NE(Arm(Plan(ProgramTarget{}, {}, {})), "");  // nothing chosen
  EXPECT_NE(Arm(Plan({}, QuietRule{0, 5}, {})), "");  // a limit of 0 %
}

TEST_F(ConditionRules, QuietMeansBelowTheLimitForTheWholeTime) {
  const struct {
    const char* name;
    std::function<double(int)> busy;
    const char* said;
  } cases[] = {
      {"quiet from the start", [](int) { return 5.0; }, "1060: warn 60 待机; 1120: run 待机"},
      {"at the limit is not below it", [](int) { return 10.0; }, ""},
      // A dip of 55 s between busy spells, then quiet from 1120 on.
      {"a dip shorter than the minutes", [](int s) { return (s > 1030 && s <= 1085) || s > 1120 ? 5.0 : 50.0; },
       "1180: warn 60 待机; 1240: run 待机"},
      {"one busy interval starts it again", [](int s) { return s == 1050 ? 90.0 : 3.0; },
       "1110: warn 60 待机; 1170: run 待机"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine_.busy = c.busy;
    now_ = readAt_ = 1000;
    ASSERT_EQ(Arm(Plan({}, QuietRule{10, 1}, {})), "");
    EXPECT_EQ(RunTo(1300), c.said);
    control_.DisarmCondition();
  }
}

TEST_F(ConditionRules, BusyAgainWithinTheMinuteTakesTheWarningAway) {
  machine_.busy = [](int s) { return s > 1070 && s <= 1075 ? 80.0 : 2.0; };
  ASSERT_EQ(Arm(Plan({}, QuietRule{10, 1}, {})), "");
  EXPECT_EQ(RunTo(1300), "1060: warn 60 待机; 1075: hide; 1135: warn 60 待机; 1195: run 待机");
}

TEST_F(ConditionRules, StatusSaysHowFarAlongItIs) {
  machine_.busy = [](int s) { return s <= 1005 ? 40.0 : 6.5; };
  ASSERT_EQ(Arm(Plan({}, QuietRule{10, 5}, QuietRule{20, 5})), "");
  std::vector<std::string> lines = control_.Condition().StatusLines(now_ * 1000ll);
  EXPECT_EQ(lines[0], "CPU：正在测量…（须低于 10 % 达 5分钟）");
  RunTo(1005);
  lines = control_.Condition().StatusLines(now_ * 1000ll);
  EXPECT_EQ(lines[0], "CPU 40 %，未低于 10 %（须连续 5分钟）");
  machine_.traffic = [](int) { return 3.27; };
  RunTo(1205);
  lines = control_.Condition().StatusLines(now_ * 1000ll);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "CPU 6 %，已低于 10 % 达 3分20秒 / 5分钟");
  EXPECT_EQ(lines[1], "网络 4.0 KB/s，已低于 20 KB/s 达 3分25秒 / 5分钟");
  EXPECT_EQ(lines[2], "全部满足后执行：待机");
  EXPECT_EQ(control_.Condition().Summary(),
            "条件执行已启动：等待 CPU 低于 10 % 达 5 分钟 且 网络低于 20 KB/s 达 5 分钟，然后待机");
}

TEST_F(ConditionRules, NetworkCountersThatStartAgainCountFromZero) {
  const std::vector<InterfaceBytes> before{{1, 5'000'000, 9'000'000}, {2, 100, 100}, {3, 7, 7}};
  // 1 went away and came back (its counters restarted), 2 moved, 3 is gone, 4 is new.
  const std::vector<InterfaceBytes> after{{1, 2'000, 1'000}, {2, 600, 150}, {4, 80'000'000, 1}};
  EXPECT_EQ(TrafficBytes(before, after), 2'000u + 1'000u + 500u + 50u);
  EXPECT_EQ(TrafficBytes({{1, UINT64_MAX - 10, 0}}, {{1, 20, 0}}), 20u);
  EXPECT_DOUBLE_EQ(KilobytesPerSecond(10 * 1024, 5000), 2.0);

  // In a series: the reset reads as a little traffic, not as an enormous amount.
  machine_.traffic = [](int) { return 1.0; };
  ASSERT_EQ(Arm(Plan({}, {}, QuietRule{20, 1})), "");
  RunTo(1030);
  bytes_ = 0;
  EXPECT_EQ(RunTo(1200), "1060: warn 60 待机; 1120: run 待机");
}

TEST_F(ConditionRules, NoInterfaceMeansNoTraffic) {
  interfaces_ = false;
  ASSERT_EQ(Arm(Plan({}, {}, QuietRule{20, 1})), "");
  EXPECT_EQ(RunTo(1200), "1060: warn 60 待机; 1120: run 待机");
}

TEST_F(ConditionRules, ASleepMeasuresNothingAndRestartsTheMinute) {
  // Quiet for 50 s, asleep for an hour: the quiet time starts again after it.
  machine_.busy = [](int) { return 1.0; };
  ASSERT_EQ(Arm(Plan({}, QuietRule{10, 1}, {})), "");
  EXPECT_EQ(RunTo(1050), "");
  Sleep(3600);
  EXPECT_EQ(RunTo(4800), "4711: warn 60 待机; 4771: run 待机");

  // A warning that was counting when the machine slept counts for nothing after it.
  now_ = readAt_ = 1000;
  machine_.running = [](int s) { return s < 1010; };
  ASSERT_EQ(Arm(Plan(kBackup, {}, {})), "");
  EXPECT_EQ(RunTo(1030), "1010: warn 60 待机");
  Sleep(600);
  EXPECT_EQ(RunTo(1800), "1631: hide; warn 60 待机; 1691: run 待机");
}

TEST_F(ConditionRules, AllWaitsForEveryConditionAnyForOne) {
  // The download ends at 1020; the network is busy until 1100.
  machine_.running = [](int s) { return s < 1020; };
  machine_.traffic = [](int s) { return s <= 1100 ? 300.0 : 0.5; };
  ASSERT_EQ(Arm(Plan(kBackup, {}, QuietRule{20, 1}, ConditionJoin::All)), "");
  EXPECT_EQ(RunTo(1300), "1160: warn 60 待机; 1220: run 待机");

  now_ = readAt_ = 1000;
  ASSERT_EQ(Arm(Plan(kBackup, {}, QuietRule{20, 1}, ConditionJoin::Any)), "");
  EXPECT_EQ(RunTo(1300), "1020: warn 60 待机; 1080: run 待机");
}

TEST_F(ConditionRules, PostponeRunsLaterOnlyIfItStillHolds) {
  // A program's end stays true: 推迟 5 runs five minutes later, warned a minute before.
  machine_.running = [](int s) { return s < 1010; };
  ASSERT_EQ(Arm(Plan(kBackup, {}, {})), "");
  EXPECT_EQ(RunTo(1020), "1010: warn 60 待机");
  control_.Postpone(5, {});
  EXPECT_EQ(RunTo(1400), "1260: warn 60 待机; 1320: run 待机");

  // The processor is busy again when the postponed time comes: it waits for a new quiet spell.
  now_ = readAt_ = 1000;
  machine_.busy = [](int s) { return s > 1300 && s <= 1400 ? 70.0 : 1.0; };
  ASSERT_EQ(Arm(Plan({}, QuietRule{10, 1}, {})), "");
  EXPECT_EQ(RunTo(1070), "1060: warn 60 待机");
  control_.Postpone(5, {});
  const std::vector<std::string> lines = control_.Condition().StatusLines(now_ * 1000ll);
  EXPECT_EQ(lines.back(), "已推迟：5分00秒后待机，届时条件仍须满足");
  EXPECT_EQ(RunTo(1600), "1460: warn 60 待机; 1520: run 待机");
}

TEST_F(ConditionRules, CancelDisarms) {
  machine_.running = [](int s) { return s < 1010; };
  ASSERT_EQ(Arm(Plan(kBackup, {}, {})), "");
  EXPECT_EQ(RunTo(1020), "1010: warn 60 待机");
  EXPECT_TRUE(control_.Cancel().conditionDisarmed);
  EXPECT_FALSE(control_.Condition().Armed());
  EXPECT_EQ(RunTo(1300), "");
  EXPECT_EQ(control_.Condition().Summary(), "");
}

}  // namespace
}  // namespace kestrune
