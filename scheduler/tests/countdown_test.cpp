/*
 * Tests the countdown as plain functions of the three time fields, the current time and the
 * target. ToggleCountdown decides whether it runs or a message appears, CountdownTarget reads the
 * fields as a time of day, CountdownTick yields label, warning and firing for one moment, and
 * CountdownDuration reads the same kind of fields as a length in seconds.
 */
#include "core/countdown.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune {
namespace {

using ::testing::InSequence;
using ::testing::MockFunction;
using ::testing::Return;
using ::testing::StrictMock;

TEST(Countdown, StartsAndStopsOnlyWithATime) {
  const MessageBoxContent missing{"请输入时间！", "警告", MessageIcon::Error};
  // Empty, blank and non-numeric fields all give the same message and leave the countdown stopped.
  const struct {
    bool running;
    TimeFieldTexts fields;
    CountdownToggle expected;
  } cases[] = {
      {false, {"23", "0", "0"}, {true, std::nullopt}}, {true, {"23", "0", "0"}, {false, std::nullopt}},
      {false, {"23", "0", ""}, {false, missing}},      {false, {"23", " ", "0"}, {false, missing}},
      {false, {"2x", "0", "0"}, {false, missing}},
  };
  for (const auto& c : cases) {
    const CountdownToggle toggle = ToggleCountdown(c.running, c.fields);
    EXPECT_EQ(toggle.running, c.expected.running) << c.fields[0] << ":" << c.fields[1] << ":" << c.fields[2];
    EXPECT_EQ(toggle.message, c.expected.message) << c.fields[0] << ":" << c.fields[1] << ":" << c.fields[2];
  }
  EXPECT_EQ(CountdownTarget({"8", "5", "0"}), MakeTimeOfDay(8, 5, 0));
}

TEST(Countdown, Ticks) {
  const CalendarDate today{2026, 12, 16};
  // The label shows the distance between the two times: 22:58:30 to 23:00:00 is 90 seconds, so
  // 0时1分30秒. The warning comes at 60 seconds exactly, not at 90 and not at 0, and firing needs the
  // times to be equal. At 9:00 with a target of 8:00 the hour is shown but nothing fires.
  const struct {
    TimeOfDay now;
    TimeOfDay target;
    const char* label;
    bool warn;
    bool fire;
  } cases[] = {
      {MakeTimeOfDay(22, 58, 30), MakeTimeOfDay(23, 0, 0), "剩余时间：0时1分30秒", false, false},
      {MakeTimeOfDay(22, 59, 0), MakeTimeOfDay(23, 0, 0), "剩余时间：0时1分0秒", true, false},
      {MakeTimeOfDay(23, 0, 0), MakeTimeOfDay(23, 0, 0), "剩余时间：0", false, true},
      // Past the target: the distance grows until midnight.
      {MakeTimeOfDay(9, 0, 0), MakeTimeOfDay(8, 0, 0), "剩余时间：1时0分0秒", false, false},
  };
  for (const auto& c : cases) {
    const CountdownStep step = CountdownTick(c.now, c.target, today);
    EXPECT_EQ(step.label, c.label);
    EXPECT_EQ(step.warn, c.warn) << c.label;
    EXPECT_EQ(step.fire, c.fire) << c.label;
  }
}

TEST(Countdown, DurationsOfTheThreeFields) {
  // 1 * 3600 + 30 * 60 + 5 = 5405. Three zeros are a valid length of 0, which callers must keep
  // apart from the nullopt of an unreadable field.
  EXPECT_EQ(CountdownDuration({"1", "30", "5"}), 5405);
  EXPECT_EQ(CountdownDuration({"0", "0", "0"}), 0);
  EXPECT_EQ(CountdownDuration({"23", "59", "59"}), 86399);
  EXPECT_EQ(CountdownDuration({"", "1", "0"}), std::nullopt);
  EXPECT_EQ(CountdownDuration({"1", "x", "0"}), std::nullopt);
}

}  // namespace
}  // namespace kestrune
