// The date-text conversion, the field typing rules and the add dialog's checks on any
// text: never a crash, and a date or time that reads must write back and read again as
// the same value.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/add_task.h"
#include "core/date_text.h"
#include "core/remaining_time.h"
#include "core/time_fields.h"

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
  const kestrune::TimeFieldTexts pieces = {std::string(text.substr(0, third)), std::string(text.substr(third, third)),
                                           std::string(text.substr(2 * third))};
  for (const auto field : {kestrune::TimeField::Hours, kestrune::TimeField::Minutes, kestrune::TimeField::Seconds}) {
    kestrune::AfterTimeFieldChange(field, pieces);
  }

  // The add dialog's checks, the text cut at line ends into its fields (first and last
  // date or weekday, hours, minutes, seconds): a row it accepts must hold times the tick
  // can read.
  std::array<std::string, 5> lines;
  std::size_t start = 0;
  for (std::string& line : lines) {
    if (start > size) break;
    const std::size_t end = std::min(text.find('\n', start), size);
    line = text.substr(start, end - start);
    start = end + 1;
  }
  const kestrune::LocalMoment now{{2026, 12, 16}, kestrune::MakeTimeOfDay(12, 0, 0)};
  kestrune::AddTaskForm form;
  form.dateFrom = lines[0];
  form.dateTo = lines[1];
  form.weekdayFrom = lines[0];
  form.weekdayTo = lines[1];
  form.time = {lines[2], lines[3], lines[4]};
  form.action = std::string(kestrune::ActionShutDown);
  for (const auto mode : {kestrune::AddMode::DateRange, kestrune::AddMode::Weekday}) {
    form.mode = mode;
    const kestrune::AddTaskDecision decision = kestrune::CheckNewTask(form, now);
    if (decision.row && !kestrune::ParseTimeText(decision.row->At)) std::abort();
    if (decision.row && mode == kestrune::AddMode::DateRange &&
        (!kestrune::ParseDateText(decision.row->From) || !kestrune::ParseDateText(decision.row->To))) {
      std::abort();
    }
  }
  return 0;
}
