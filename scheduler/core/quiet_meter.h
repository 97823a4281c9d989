#pragma once
// "Quiet for M minutes": the processor's use or the network's traffic measured between
// samples a few seconds apart, and how long it has stayed below a limit without a break.
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrune {

inline constexpr std::int64_t ConditionSampleMs = 5000;
// A longer pause between two samples (the machine slept, or kestrune was stopped) measured
// nothing: the quiet time starts again after it.
inline constexpr std::int64_t ConditionGapMs = 15000;

// The system's processor times since it started, in its own units (100 ns), as the system
// gives them: kernel time includes idle time.
struct CpuTimes {
  std::uint64_t idle = 0;
  std::uint64_t kernel = 0;
  std::uint64_t user = 0;

  bool operator==(const CpuTimes&) const = default;
};

// The processor's use between two readings, in percent; nullopt when they say nothing
// (no time passed, or a count went backwards).
std::optional<double> CpuBusyPercent(const CpuTimes& before, const CpuTimes& after);

// One interface's byte counters since it came up.
struct InterfaceBytes {
  std::uint64_t id = 0;  // the interface's own identifier, stable while it exists
  std::uint64_t received = 0;
  std::uint64_t sent = 0;

  bool operator==(const InterfaceBytes&) const = default;
};

// The bytes received and sent between two readings over the interfaces in both. A counter
// that went backwards started again (its interface went away and came back): what it holds
// now is what it counted since. An interface in one reading only counts nothing.
std::uint64_t TrafficBytes(const std::vector<InterfaceBytes>& before, const std::vector<InterfaceBytes>& after);

// Kilobytes (1024 bytes) a second.
double KilobytesPerSecond(std::uint64_t bytes, std::int64_t milliseconds);

// How long a measured rate has stayed strictly below `limit`. Fed a rate per interval
// between samples; an interval not measured (nullopt) breaks the quiet time, as a rate at
// or above the limit does.
class QuietMeter {
 public:
  QuietMeter(double limit, int minutes) : limit_(limit), minutes_(minutes) {}

  // The rate over the interval from `startMs` to `endMs`.
  void Add(std::int64_t startMs, std::int64_t endMs, std::optional<double> rate);
  // Forgets the quiet time measured so far (a pause nothing was measured in).
  void Restart();

  bool Holds() const { return QuietMs() >= static_cast<std::int64_t>(minutes_) * 60000; }
  std::int64_t QuietMs() const { return quietSince_ ? lastMs_ - *quietSince_ : 0; }
  // The latest interval's rate; nullopt before the first or after a pause.
  std::optional<double> LastRate() const { return lastRate_; }
  double Limit() const { return limit_; }
  int Minutes() const { return minutes_; }

 private:
  double limit_;
  int minutes_;
  std::optional<std::int64_t> quietSince_;
  std::int64_t lastMs_ = 0;
  std::optional<double> lastRate_;
};

}  // namespace kestrune
