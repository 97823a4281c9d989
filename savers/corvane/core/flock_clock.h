#pragma once
// The two times the flock reads from outside: the elapsed time that scales motion,
// and the calendar time that seeds the generator. The Windows front end reads the
// system; tests and the headless renderer step a clock of their own.
#include <cstdint>

namespace corvane {

class FlockClock {
 public:
  virtual ~FlockClock() = default;
  // Wall time since the program started, in whole milliseconds.
  virtual std::int64_t elapsedMilliseconds() const = 0;
  // Calendar time in whole seconds.
  virtual std::int64_t calendarSeconds() const = 0;
};

// A clock that only moves when told to.
class ManualClock final : public FlockClock {
 public:
  explicit ManualClock(std::int64_t calendar = 0) : calendar_(calendar) {}
  std::int64_t elapsedMilliseconds() const override { return elapsed_; }
  std::int64_t calendarSeconds() const override { return calendar_; }
  void setElapsed(std::int64_t milliseconds) { elapsed_ = milliseconds; }
  void advance(std::int64_t milliseconds) { elapsed_ += milliseconds; }

 private:
  std::int64_t calendar_;
  std::int64_t elapsed_ = 0;
};

}  // namespace corvane
