/*
 * Checks the text for the time left from a first date and time to a second one, using a table of
 * examples.
 */
#include "core/remaining_time.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(RemainingTime, Examples) {
  const CalendarDate day{2010, 5, 6};
  const CalendarDate next{2010, 5, 7};
  const struct {
    CalendarDate date1, date2;
    TimeOfDay time1, time2;
    // A plain "0" means the second moment is not later than the first. Exactly one day later gives
    // "0时0分0秒" instead, because the difference is positive and only its whole days are dropped;
    // 25:01:01 likewise leaves "1时1分1秒".
    const char* expected;
  } cases[] = {
      {day, next, MakeTimeOfDay(23, 0, 0), MakeTimeOfDay(1, 0, 0), "2时0分0秒"},
      {day, day, MakeTimeOfDay(12, 0, 0), MakeTimeOfDay(12, 0, 0), "0"},
      {day, day, MakeTimeOfDay(12, 0, 1), MakeTimeOfDay(12, 0, 0), "0"},
      {next, day, MakeTimeOfDay(0, 0, 0), MakeTimeOfDay(23, 0, 0), "0"},
      // whole days are dropped
      {day, next, MakeTimeOfDay(10, 0, 0), MakeTimeOfDay(11, 1, 1), "1时1分1秒"},
      {day, day, MakeTimeOfDay(22, 59, 0), MakeTimeOfDay(23, 0, 0), "0时1分0秒"},
      {day, day, MakeTimeOfDay(22, 58, 30), MakeTimeOfDay(23, 0, 0), "0时1分30秒"},
      {day, next, MakeTimeOfDay(0, 0, 0), MakeTimeOfDay(0, 0, 0), "0时0分0秒"},
      {day, day, MakeTimeOfDay(0, 0, 0), MakeTimeOfDay(23, 59, 59), "23时59分59秒"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemainingTime(c.date1, c.date2, c.time1, c.time2), c.expected)
        << c.time1.seconds << " -> " << c.time2.seconds;
  }
}

}  // namespace
}  // namespace kestrune
