#pragma once
// The local date and time the timers and checks read, to the whole second.
#include <windows.h>

#include "core/date_text.h"

namespace kestrune::win32 {

inline LocalMoment LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalMoment{CalendarDate{now.wYear, now.wMonth, now.wDay}, MakeTimeOfDay(now.wHour, now.wMinute, now.wSecond)};
}

}  // namespace kestrune::win32
