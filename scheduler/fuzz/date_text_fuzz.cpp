// The date-text conversion and the field typing rules on any text: never a crash, and
// a date or time that reads must write back and read again as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scheduler/core/add_task.h"
#include "scheduler/core/date_text.h"
#include "scheduler/core/remaining_time.h"
#include "scheduler/core/time_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto date = kestrune::ParseDateText(text);
  if (date) {
    if (kestrune::ParseDateText(kestrune::FormatCalendarDate(*date)) != date) std::abort();
    if (kestrune::DateFromDayNumber(kestrune::DayNumber(*date)) != *date) std::abort();
    const int weekday = kestrune::IsoWeekday(*date);
    if (weekday < 1 || weekday > 7) std::abort();
  }
  const auto time = kestrune::ParseTimeText(text);
  if (time && (time->seconds < 0 || time->seconds >= kestrune::SecondsPerDay)) std::abort();
  if (date && time) kestrune::RemainingTime({1, 1, 1}, *date, {0}, *time);

  const std::string typed = kestrune::DateFieldAfterChange(std::string(text));
  if (typed.size() < size) std::abort();
  const std::size_t third = size / 3;
  kestrune::AfterTimeFieldChange(kestrune::TimeField::Minutes,
                                 {std::string(text.substr(0, third)), std::string(text.substr(third, third)),
                                  std::string(text.substr(2 * third))});
  return 0;
}
