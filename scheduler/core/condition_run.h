#pragma once
// A conditional run: armed with a plan, fed samples the front end reads every few seconds,
// it runs the plan's action once what the plan waits for holds, after the same minute of
// warning as every other run. It lives while the program runs and is never stored: a
// process it waits for could not be followed across a restart.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "condition_plan.h"
#include "planned_run.h"
#include "quiet_meter.h"
#include "scheduler_effects.h"

namespace kestrune {

// One reading of everything a plan may wait for, taken by the front end.
struct ConditionSample {
  std::int64_t ms = 0;                                    // a steady clock in milliseconds (not the time of day)
  bool programRunning = false;                            // the plan's program (ignored without one)
  std::optional<CpuTimes> cpu;                            // nullopt: could not be read
  std::optional<std::vector<InterfaceBytes>> interfaces;  // connected, not loopback
};

class ConditionRun {
 public:
  // Arms the plan, with its first sample as the start of every measurement. An armed run is
  // disarmed first. Returns what stands in the way (the program has already ended, the plan
  // is incomplete); the run is then not armed.
  std::string Arm(ConditionPlan plan, const ConditionSample& first, SchedulerEffects& effects, WarningRoll& roll);
  void Disarm(SchedulerEffects& effects, WarningRoll& roll);
  bool Armed() const { return armed_; }
  const ConditionPlan& Plan() const { return plan_; }

  // Whether a new sample is wanted at `ms`.
  bool WantsSample(std::int64_t ms) const { return armed_ && ms - lastSample_.ms >= ConditionSampleMs; }
  void Sample(const ConditionSample& sample);

  // Whether what the plan waits for holds at the latest sample.
  bool Holds() const;

  // Every timer tick: warns once the plan holds, takes the warning away when it stops
  // holding within the minute, runs the action at the minute's end (then disarms).
  ActionEnd Tick(std::int64_t ms, SchedulerEffects& effects, WarningRoll& roll);

  // The warning's choices. 推迟: the action runs that many minutes later, if the plan still
  // holds then; otherwise it waits for it again. 取消本次 disarms.
  void Postpone(int minutes);
  void Cancel();
  RunRef Ref() const { return RunRef{RunSource::Condition, id_}; }

  // A line for each condition, then one for the join and the action, and one for the run
  // when it is on its way: what the window shows while armed.
  std::vector<std::string> StatusLines(std::int64_t ms) const;
  // One line for the main window's status bar; empty when not armed.
  std::string Summary() const;

 private:
  bool armed_ = false;
  int id_ = 0;  // a new number for every arming, so an old warning never stands for a new run
  ConditionPlan plan_;
  ConditionSample lastSample_;
  bool programEnded_ = false;  // once ended, it stays ended
  std::optional<QuietMeter> cpu_;
  std::optional<QuietMeter> net_;
  std::optional<PlannedRun> run_;  // on the steady clock's seconds
  std::int64_t lastTickMs_ = 0;
};

}  // namespace kestrune
