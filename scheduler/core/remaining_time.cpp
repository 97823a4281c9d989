#include "scheduler/core/remaining_time.h"

#include <charconv>
#include <cstdint>

namespace kestrune {

std::string RemainingTime(CalendarDate date1, CalendarDate date2, TimeOfDay time1, TimeOfDay time2) {
  const std::int64_t a = DayNumber(date1) * SecondsPerDay + time1.seconds;
  const std::int64_t b = DayNumber(date2) * SecondsPerDay + time2.seconds;
  if (a >= b) return "0";
  const std::int64_t s = b - a;
  // Built without temporaries, and short enough to stay inside the string itself: the
  // tick writes this for every task twice a second.
  std::string text;
  const auto put = [&text](std::int64_t number, std::string_view unit) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
    text.append(unit);
  };
  put((s % SecondsPerDay) / 3600, "时");
  put((s % 3600) / 60, "分");
  put(s % 60, "秒");
  return text;
}

}  // namespace kestrune
