#include "idle_watch.h"

namespace kestrune {
namespace {

// 64-bit, so that even the largest minute count cannot overflow.
bool IdleFor(std::uint32_t idleMilliseconds, std::int32_t minutes) {
  return static_cast<std::int64_t>(idleMilliseconds) >= static_cast<std::int64_t>(minutes) * 60000;
}

}  // namespace

ActionEnd IdleWatch::Tick(std::uint32_t lastInputTime, std::uint32_t tickCount, SchedulerEffects& effects) {
  if (lastInputTime != LastInputTime_) {
    LastInputTime_ = lastInputTime;
    IdleStart_ = tickCount;
    SaverStarted_ = false;
    ActionDone_ = false;
    return ActionEnd::ReturnToCaller;
  }
  const std::uint32_t idle = tickCount - IdleStart_;
  if (IdleFor(idle, config_.saverMinutes) && !SaverStarted_ && config_.saverEnabled == 1) {
    if (config_.saverPath) effects.StartSaver(*config_.saverPath);
    SaverStarted_ = true;
  }
  if (IdleFor(idle, config_.actionMinutes) && config_.actionEnabled == 1 && !ActionDone_) {
    const ActionEnd end = effects.RunAction(config_.actionName, false);
    ActionDone_ = true;
    return end;
  }
  return ActionEnd::ReturnToCaller;
}

}  // namespace kestrune
