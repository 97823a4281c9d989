#pragma once
// Watches for idle periods once a second: starts the screen saver and runs the idle
// action after their numbers of idle minutes, each at most once per period. The action is
// warned a minute before; any input in that minute starts a new period and takes the
// warning away.
#include <cstdint>
#include <optional>

#include "planned_run.h"
#include "scheduler_effects.h"
#include "settings.h"

namespace kestrune {

class IdleWatch {
 public:
  void Configure(const IdleConfig& config) { config_ = config; }
  const IdleConfig& Config() const { return config_; }

  // lastInputTime: the system's last-input tick; tickCount: its tick count now. Both
  // wrap after 49.7 days, so idle time is taken as their unsigned 32-bit difference.
  ActionEnd Tick(std::uint32_t lastInputTime, std::uint32_t tickCount, SchedulerEffects& effects, WarningRoll& roll);

  // The warning's choices: 推迟 moves the action that many idle minutes on (input still starts
  // a new period); 取消本次 leaves this period without it.
  void Postpone(int minutes);
  void Cancel();
  RunRef Ref() const { return RunRef{RunSource::Idle, period_}; }

  std::uint32_t LastInputTime() const { return LastInputTime_; }
  std::uint32_t IdleStart() const { return IdleStart_; }
  bool SaverStarted() const { return SaverStarted_; }
  bool ActionDone() const { return ActionDone_; }

 private:
  IdleConfig config_;
  std::uint32_t LastInputTime_ = 0;
  std::uint32_t IdleStart_ = 0;
  bool SaverStarted_ = false;
  bool ActionDone_ = false;
  int period_ = 0;                 // counts the idle periods, so a warning stands for one period's action
  std::optional<PlannedRun> run_;  // the period's action, on the idle seconds' clock
  std::int64_t idleSeconds_ = 0;
};

}  // namespace kestrune
