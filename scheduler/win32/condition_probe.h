#pragma once
// What a conditional run waits for, read from the system: whether the program still runs,
// the processor times, the byte counters of the connected interfaces. Also the list of
// running programs the window offers to choose from.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/condition_run.h"

namespace kestrune::win32 {

class ConditionProbe {
 public:
  ConditionProbe() = default;
  ConditionProbe(const ConditionProbe&) = delete;
  ConditionProbe& operator=(const ConditionProbe&) = delete;
  ~ConditionProbe() { Stop(); }

  // Starts following the plan's program. A process chosen by its id is held open from now
  // on, so its id cannot pass to another process while the run waits for it; one that may not
  // be opened is looked for by its id and name at each sample.
  void Watch(const ConditionPlan& plan);
  void Stop();
  // Reads what the plan waits for (only that: a plan without the network reads no counters).
  ConditionSample Read(std::int64_t ms) const;

 private:
  bool ProgramRunning() const;

  ConditionPlan plan_;
  HANDLE process_ = nullptr;  // the process chosen by its id, when it could be opened
};

// A steady clock in milliseconds, as the conditional run counts.
std::int64_t SteadyMs();

struct RunningProgram {
  std::uint32_t pid = 0;
  std::wstring name;   // the executable's file name
  std::wstring title;  // the caption of its first visible top-level window, if it has one
};
// The executable's file name of a running process; empty when there is none with this id.
std::wstring ProcessName(std::uint32_t pid);
// The running processes, by name, without this one and the system's idle process.
std::vector<RunningProgram> RunningPrograms();

}  // namespace kestrune::win32
