#pragma once
// A power action on its way, and the minute of warning every such run gets before it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scheduler_effects.h"

namespace kestrune {

inline constexpr int WarningSeconds = 60;

// One run, timed on its own clock (local seconds for tasks and the quick mode, idle seconds
// for the idle action).
struct PlannedRun {
  std::int64_t due = 0;    // when it runs
  bool warned = false;     // its minute of warning was raised
  bool postponed = false;  // moved by the user
  bool deferred = false;   // it fell due unwarned, so it was moved a minute on to be warned first
};

enum class RunStep {
  Wait,    // nothing to do now
  Warn,    // raise the warning with the seconds left
  Unwarn,  // the clock went back: the warning no longer stands for it
  Run,     // run it now
};

struct RunStepResult {
  RunStep step = RunStep::Wait;
  int secondsLeft = 0;
};

// The warning comes as soon as a minute or less is left, whatever second the clock shows
// then; a run found already due without its warning waits a full minute after it.
RunStepResult StepRun(PlannedRun& run, std::int64_t now);

// Moves a run to a new time; it is warned again a minute before.
void PostponeRun(PlannedRun& run, std::int64_t due);

// Seconds from now to the run, never below 0.
std::int64_t SecondsLeft(const PlannedRun& run, std::int64_t now);

// The status text of a run: the time left, marked when the user moved it; "0" once due.
std::string RunStatusText(const PlannedRun& run, std::int64_t now);
inline constexpr std::string_view PostponedMark = "（已推迟）";

// Which run a warning stands for.
enum class RunSource { Task, Quick, Idle, Condition };
struct RunRef {
  RunSource source = RunSource::Task;
  int id = 0;  // the source's own number for the run

  bool operator==(const RunRef&) const = default;
};

// The runs the warning window stands for at this moment: its choices act on these.
class WarningRoll {
 public:
  void Warn(RunRef run, int secondsLeft, std::string_view actionName, SchedulerEffects& effects);
  // Takes a run off; the window goes when no run is left behind it.
  void Unwarn(RunRef run, SchedulerEffects& effects);
  // The run ran; the window stays and counts down to 0 as it always has.
  void Ran(RunRef run);
  // The user closed the notice: the runs go on, and their warnings do not come back.
  void Dismissed() { runs_.clear(); }
  // The runs the user's choice acts on; the roll is empty afterwards.
  std::vector<RunRef> Take();
  bool Empty() const { return runs_.empty(); }

 private:
  std::vector<RunRef> runs_;
};

}  // namespace kestrune
