/*
 * Computes the time between two local moments and writes it as hours, minutes and seconds. Both
 * moments become seconds on one scale, so a span across midnight needs no special case.
 */
#include "remaining_time.h"

#include <charconv>
#include <cstring>

namespace kestrune {

std::string RemainingTime(CalendarDate date1, CalendarDate date2, TimeOfDay time1, TimeOfDay time2) {
  const std::int64_t a = DayNumber(date1) * SecondsPerDay + time1.seconds;
  const std::int64_t b = DayNumber(date2) * SecondsPerDay + time2.seconds;
  if (a >= b) return "0";
  RemainingTimeBuffer buffer;
  return std::string(FormatRemainingSeconds(b - a, buffer));
}

std::string_view FormatRemainingSeconds(std::int64_t seconds, RemainingTimeBuffer& buffer) {
  // The tick writes this for every task twice a second, so it stays in a stack buffer.
  char* out = buffer.data();
  const auto put = [&out, &buffer](std::int64_t number, std::string_view unit) {
    out = std::to_chars(out, buffer.data() + buffer.size(), number).ptr;
    std::memcpy(out, unit.data(), unit.size());
    out += unit.size();
  };
  // 90061 seconds are a day and 3661 seconds: the day is dropped and the text reads 1时1分1秒.
  put((seconds % SecondsPerDay) / 3600, "时");
  put((seconds % 3600) / 60, "分");
  put(seconds % 60, "秒");
  // The view points into the caller's buffer and lasts no longer than it.
  return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

}  // namespace kestrune
