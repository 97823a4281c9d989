#pragma once
#include <string>

#include "scheduler/core/date_text.h"

namespace kestrune {

// The text shown for exactly one minute left; the warning is raised on it alone.
inline constexpr std::string_view OneMinuteLeft = "0时1分0秒";

// Time from (date1 at time1) to (date2 at time2) as "<h>时<m>分<s>秒", whole days
// dropped; "0" when the first moment is not before the second.
std::string RemainingTime(CalendarDate date1, CalendarDate date2, TimeOfDay time1, TimeOfDay time2);

}  // namespace kestrune
