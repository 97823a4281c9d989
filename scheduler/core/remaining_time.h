#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "date_text.h"

namespace kestrune {

// The text shown for exactly one minute left; the warning is raised on it alone.
inline constexpr std::string_view OneMinuteLeft = "0时1分0秒";

// Time from (date1 at time1) to (date2 at time2) as "<h>时<m>分<s>秒", whole days
// dropped; "0" when the first moment is not before the second.
std::string RemainingTime(CalendarDate date1, CalendarDate date2, TimeOfDay time1, TimeOfDay time2);

// Room for the longest "<h>时<m>分<s>秒" text.
using RemainingTimeBuffer = std::array<char, 32>;

// The text for a positive number of seconds, days dropped, written into `buffer`: what
// RemainingTime gives for moments that far apart, without making a string.
std::string_view FormatRemainingSeconds(std::int64_t seconds, RemainingTimeBuffer& buffer);

}  // namespace kestrune
