#pragma once
// Calendar dates and times of day as the scheduler reads them from the texts it stores
// ("2010-05-06", "2010-5-6", "22:30:00", "8:5:0").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;

  auto operator<=>(const CalendarDate&) const = default;
};

// Seconds since midnight, 0..86399.
struct TimeOfDay {
  int seconds = 0;

  auto operator<=>(const TimeOfDay&) const = default;
};

inline constexpr int SecondsPerDay = 86400;

// The local date and time sampled once per timer tick.
struct LocalMoment {
  CalendarDate date;
  TimeOfDay time;
};

constexpr TimeOfDay MakeTimeOfDay(int hours, int minutes, int seconds) {
  return TimeOfDay{hours * 3600 + minutes * 60 + seconds};
}

// Year, "-", month, "-", day: a four-digit year 1..9999, month and day of one or two
// digits that name a real day. Blanks around the text are allowed. Anything else is
// unreadable (nullopt): "2010-05-", "2010-13-40", "".
std::optional<CalendarDate> ParseDateText(std::string_view text);

// Hours ":" minutes ":" seconds, each of one or two digits, hours 0..23, minutes and
// seconds 0..59, blanks around allowed; anything else is unreadable.
std::optional<TimeOfDay> ParseTimeText(std::string_view text);

// Days since 1970-01-01 (negative before).
std::int64_t DayNumber(CalendarDate date);
CalendarDate DateFromDayNumber(std::int64_t days);

// Local seconds: the day number times 86400 plus the time of day. Runs are timed on it.
inline std::int64_t LocalSeconds(std::int64_t day, TimeOfDay time) { return day * SecondsPerDay + time.seconds; }

// Monday 1 ... Sunday 7.
int IsoWeekday(CalendarDate date);

bool IsValidDate(int year, int month, int day);

// "yyyy-mm-dd" with a four-digit year and two-digit month and day.
std::string FormatCalendarDate(CalendarDate date);

}  // namespace kestrune
