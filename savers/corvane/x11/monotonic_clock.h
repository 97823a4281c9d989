#pragma once
// The flock's clock on Linux: elapsed time from CLOCK_MONOTONIC, so a changed system time
// cannot make the flock jump; the calendar second that seeds it from the system, or a fixed
// one for a run that is the same every time.
#include <time.h>

#include <cstdint>
#include <optional>

#include "core/flock_clock.h"

namespace corvane::x11 {

class MonotonicClock final : public FlockClock {
 public:
  explicit MonotonicClock(std::optional<std::int64_t> calendar) : calendar_(calendar), start_(now()) {}

  std::int64_t elapsedMilliseconds() const override { return (now() - start_) / 1'000'000; }
  std::int64_t calendarSeconds() const override {
    return calendar_ ? *calendar_ : static_cast<std::int64_t>(::time(nullptr));
  }

 private:
  static std::int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  }

  std::optional<std::int64_t> calendar_;
  std::int64_t start_;
};

}  // namespace corvane::x11
