#include "scheduler/core/remaining_time.h"

#include <cstdint>

namespace kestrune {

std::string RemainingTime(CalendarDate date1, CalendarDate date2, TimeOfDay time1, TimeOfDay time2) {
  const std::int64_t a = DayNumber(date1) * SecondsPerDay + time1.seconds;
  const std::int64_t b = DayNumber(date2) * SecondsPerDay + time2.seconds;
  if (a >= b) return "0";
  const std::int64_t s = b - a;
  std::string text = std::to_string((s % SecondsPerDay) / 3600);
  text += "时";
  text += std::to_string((s % 3600) / 60);
  text += "分";
  text += std::to_string(s % 60);
  text += "秒";
  return text;
}

}  // namespace kestrune
