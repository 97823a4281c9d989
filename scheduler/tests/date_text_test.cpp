/*
 * Pins down how dates and times are read from text, how dates map to day numbers and weekdays, and
 * how a picked date is written. Parsing yields nullopt for anything malformed or outside the
 * calendar, and day numbers count from 1970-01-01 as 0.
 */
#include "core/date_text.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(DateText, ReadsDates) {
  // Month and day take one or two digits, the year four, and outer spaces are ignored. 2000 is a
  // leap year because it divides by 400; 1900 divides by 100 but not by 400, so its February 29 is
  // refused.
  const struct {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"2010-05-06", CalendarDate{2010, 5, 6}},
      {"2010-5-6", CalendarDate{2010, 5, 6}},
      {" 2010-12-31 ", CalendarDate{2010, 12, 31}},
      {"2012-02-29", CalendarDate{2012, 2, 29}},
      {"2000-02-29", CalendarDate{2000, 2, 29}},
      {"1900-02-29", std::nullopt},
      {"2010-02-30", std::nullopt},
      {"2010-05-", std::nullopt},
      {"2010-13-40", std::nullopt},
      {"2010-00-10", std::nullopt},
      {"2010-05-00", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"10-5-6", std::nullopt},
      {"2010-005-06", std::nullopt},
      {"2010-05-06x", std::nullopt},
      {"2010/05/06", std::nullopt},
      {"0000-01-01", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDateText(c.text), c.date) << c.text;
}

TEST(DateText, ReadsTimes) {
  const struct {
    const char* text;
    std::optional<int> seconds;
  } cases[] = {
      {"22:30:00", 22 * 3600 + 30 * 60},
      {"8:5:0", 8 * 3600 + 5 * 60},
      {"0:0:0", 0},
      {"23:59:59", 86399},
      {"24:00:00", std::nullopt},
      {"12:60:00", std::nullopt},
      {"12:00:60", std::nullopt},
      {"12:00", std::nullopt},
      {"12::00", std::nullopt},
      {"123:00:00", std::nullopt},
      {"", std::nullopt},
      {"a:b:c", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto time = ParseTimeText(c.text);
    EXPECT_EQ(time.has_value(), c.seconds.has_value()) << c.text;
    // EXPECT does not end the test, so both optionals are checked again before being dereferenced.
    if (time && c.seconds) {
      EXPECT_EQ(time->seconds, *c.seconds) << c.text;
    }
  }
}

TEST(DateText, DayNumbersAndWeekdays) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2010, 5, 7}) - DayNumber({2010, 5, 6}), 1);
  EXPECT_EQ(DayNumber({2011, 1, 1}) - DayNumber({2010, 1, 1}), 365);
  EXPECT_EQ(IsoWeekday({2010, 5, 6}), 4);    // a Thursday
  EXPECT_EQ(IsoWeekday({2026, 12, 20}), 7);  // a Sunday
  // Day number -3. The % operator in C++ gives negative remainders for negative operands, so dates
  // before the epoch need a case of their own to show that the result stays within 1 to 7.
  EXPECT_EQ(IsoWeekday({1969, 12, 29}), 1);  // a Monday before the epoch
  // Checks that the two conversions undo each other from before year 0 to beyond year 10000. The
  // prime step keeps the samples from settling on one weekday or one day of the month. A mistake
  // made equally in both directions would pass here, which is why the fixed values above are
  // needed as well.
  for (std::int64_t day = -800000; day < 3000000; day += 997) {
    EXPECT_EQ(DayNumber(DateFromDayNumber(day)), day);
  }
}

TEST(DateText, FormatsCalendarPicks) {
  // One-digit months and days are padded, giving the ten-character form that the date field also
  // produces.
  EXPECT_EQ(FormatCalendarDate({2010, 1, 9}), "2010-01-09");
  EXPECT_EQ(FormatCalendarDate({2026, 12, 16}), "2026-12-16");
}

}  // namespace
}  // namespace kestrune
