#pragma once
// The flock's clock on Windows: the 64-bit tick count (the 32-bit one wraps after 49.7
// days, which would throw the flock's frame interval) and the calendar time.
#include <windows.h>

#include <ctime>

#include "core/flock_clock.h"

namespace corvane::win32 {

class WindowsFlockClock final : public FlockClock {
 public:
  WindowsFlockClock() : start_(GetTickCount64()) {}
  std::int64_t elapsedMilliseconds() const override { return static_cast<std::int64_t>(GetTickCount64() - start_); }
  std::int64_t calendarSeconds() const override { return static_cast<std::int64_t>(std::time(nullptr)); }

 private:
  ULONGLONG start_;
};

}  // namespace corvane::win32
