/*
 * Reads dates and times from text and converts dates to and from day numbers. The parsers eat a
 * view from the front, piece by piece, and accept it only when nothing is left and the values are
 * in range. DayNumber and DateFromDayNumber undo each other; both count years from 1 March, which
 * puts the leap day at the year's end. IsoWeekday rests on the day number.
 */
#include "date_text.h"

#include <cstdio>

namespace kestrune {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Reads a run of minDigits..maxDigits decimal digits at the front of text.
std::optional<int> TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits) {
  std::size_t count = 0;
  int value = 0;
  // Stops at maxDigits even if more digits follow; the caller's next check then refuses the
  // leftover, as in "20105-1-1", where "5" stands in place of the dash.
  while (count < text.size() && count < maxDigits && text[count] >= '0' && text[count] <= '9') {
    value = value * 10 + (text[count] - '0');
    ++count;
  }
  if (count < minDigits) return std::nullopt;
  text.remove_prefix(count);
  return value;
}

bool TakeChar(std::string_view& text, char expected) {
  if (text.empty() || text.front() != expected) return false;
  text.remove_prefix(1);
  return true;
}

// Century years need to divide by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  // The month is tested before DaysInMonth, which uses it as an array index.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::optional<CalendarDate> ParseDateText(std::string_view text) {
  text = TrimBlanks(text);
  auto year = TakeNumber(text, 4, 4);
  if (!year || !TakeChar(text, '-')) return std::nullopt;
  auto month = TakeNumber(text, 1, 2);
  if (!month || !TakeChar(text, '-')) return std::nullopt;
  auto day = TakeNumber(text, 1, 2);
  if (!day || !text.empty() || !IsValidDate(*year, *month, *day)) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

std::optional<TimeOfDay> ParseTimeText(std::string_view text) {
  text = TrimBlanks(text);
  auto hours = TakeNumber(text, 1, 2);
  if (!hours || !TakeChar(text, ':')) return std::nullopt;
  auto minutes = TakeNumber(text, 1, 2);
  if (!minutes || !TakeChar(text, ':')) return std::nullopt;
  auto seconds = TakeNumber(text, 1, 2);
  if (!seconds || !text.empty() || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return MakeTimeOfDay(*hours, *minutes, *seconds);
}

// Days-from-civil over the proleptic Gregorian calendar, eras of 400 years.
std::int64_t DayNumber(CalendarDate date) {
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so 399 is taken off first to round negative years down: -1
  // falls in era -1.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
  // The fraction gives the days before each month counted from March: 0, 31 for April, 61 for May.
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and the last constant moves day 0 to 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateFromDayNumber(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. On an era's last day, 146096, this leaves
  // 145999 and so year 399; without the final term it would be 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return CalendarDate{year, month, day};
}

int IsoWeekday(CalendarDate date) {
  // 1970-01-01 was a Thursday (4).
  const std::int64_t days = DayNumber(date);
  // Adding 3 makes Monday 0, so day 0 gives 3, a Thursday. The second remainder lifts negative
  // results: day -4 gives 6, a Sunday.
  const std::int64_t fromMonday = ((days + 3) % 7 + 7) % 7;
  return static_cast<int>(fromMonday) + 1;
}

std::string FormatCalendarDate(CalendarDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace kestrune
