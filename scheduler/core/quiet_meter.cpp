/*
 * Turns pairs of system readings into rates and keeps track of how long a rate has stayed under a
 * limit. The three free functions hold no state; the meter keeps the start of the current quiet
 * stretch and the end of the latest interval, whose difference is the quiet time. Intervals must
 * therefore be added in time order.
 */
#include "quiet_meter.h"

#include <algorithm>

namespace kestrune {

std::optional<double> CpuBusyPercent(const CpuTimes& before, const CpuTimes& after) {
  if (after.idle < before.idle || after.kernel < before.kernel || after.user < before.user) return std::nullopt;
  const std::uint64_t idle = after.idle - before.idle;
  const std::uint64_t total = (after.kernel - before.kernel) + (after.user - before.user);
  // Kernel time includes the idle time; a system that says otherwise gives nothing to measure.
  if (total == 0 || idle > total) return std::nullopt;
  // With idle 60, kernel 80 and user 20 the total is 100 and the result 40 percent.
  return 100.0 * static_cast<double>(total - idle) / static_cast<double>(total);
}

std::uint64_t TrafficBytes(const std::vector<InterfaceBytes>& before, const std::vector<InterfaceBytes>& after) {
  std::uint64_t bytes = 0;
  for (const InterfaceBytes& now : after) {
    const auto then =
        std::find_if(before.begin(), before.end(), [&now](const InterfaceBytes& old) { return old.id == now.id; });
    if (then == before.end()) continue;
    bytes += now.received >= then->received ? now.received - then->received : now.received;
    bytes += now.sent >= then->sent ? now.sent - then->sent : now.sent;
  }
  return bytes;
}

double KilobytesPerSecond(std::uint64_t bytes, std::int64_t milliseconds) {
  if (milliseconds <= 0) return 0.0;
  return static_cast<double>(bytes) / 1024.0 * 1000.0 / static_cast<double>(milliseconds);
}

void QuietMeter::Add(std::int64_t startMs, std::int64_t endMs, std::optional<double> rate) {
  lastMs_ = endMs;
  lastRate_ = rate;
  if (!rate || *rate >= limit_) {
    quietSince_.reset();
    return;
  }
  // Quiet time counts from the start of the first quiet interval, so a single one of 5000 ms
  // already gives 5000.
  if (!quietSince_) quietSince_ = startMs;
}

void QuietMeter::Restart() {
  quietSince_.reset();
  lastRate_.reset();
}

}  // namespace kestrune
