#pragma once
// What a conditional run waits for: a program to end, the processor or the network to fall
// quiet, alone or together; and the action it then runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

inline constexpr int DefaultCpuPercent = 10;
inline constexpr int DefaultNetKilobytes = 20;
inline constexpr int DefaultQuietMinutes = 5;
inline constexpr int CpuPercentMin = 1, CpuPercentMax = 100;
inline constexpr int NetKilobytesMin = 1, NetKilobytesMax = 1000000;
inline constexpr int QuietMinutesMin = 1, QuietMinutesMax = 1439;
// Longer than any executable's file name may be.
inline constexpr std::size_t ProgramNameMaxBytes = 260;

// The program whose end is waited for: one process, or every process of a name.
struct ProgramTarget {
  std::uint32_t pid = 0;  // 0: every process called `name`
  std::string name;       // the executable's file name as the system lists it ("x.exe"), UTF-8

  bool operator==(const ProgramTarget&) const = default;
};

// Whether a process's executable name is the one the user gave: without regard to ASCII
// case, and with or without ".exe".
bool ProgramNameMatches(std::string_view processName, std::string_view given);

// "Below `limit` for `minutes`": percent of the processor, or KB/s of the network.
struct QuietRule {
  int limit = 0;
  int minutes = DefaultQuietMinutes;

  bool operator==(const QuietRule&) const = default;
};

enum class ConditionJoin { All, Any };

struct ConditionPlan {
  std::optional<ProgramTarget> program;
  std::optional<QuietRule> cpu;
  std::optional<QuietRule> net;
  ConditionJoin join = ConditionJoin::All;
  std::string action;  // one of the power actions' names
  bool force = false;

  bool Empty() const { return !program && !cpu && !net; }
  bool operator==(const ConditionPlan&) const = default;
};

// What is wrong with a plan the user put together, for a box; empty when it can be armed.
std::string PlanProblem(const ConditionPlan& plan);

}  // namespace kestrune
