#include "countdown.h"

#include "remaining_time.h"

namespace kestrune {

std::optional<TimeOfDay> CountdownTarget(const TimeFieldTexts& fields) { return ParseTimeText(JoinTimeText(fields)); }

CountdownToggle ToggleCountdown(bool running, const TimeFieldTexts& fields) {
  // The fields only take digits, but a paste can still leave one unreadable; that
  // is refused like an empty one rather than started without a target.
  const MessageBoxContent missing{"请输入时间！", "警告", MessageIcon::Error};
  for (const std::string& field : fields) {
    if (IsBlank(field)) return {running, missing};
  }
  if (!running && !CountdownTarget(fields)) return {running, missing};
  return {!running, std::nullopt};
}

CountdownStep CountdownTick(TimeOfDay now, TimeOfDay target, CalendarDate today) {
  const TimeOfDay lo = now < target ? now : target;
  const TimeOfDay hi = now < target ? target : now;
  CountdownStep step;
  step.remaining = RemainingTime(today, today, lo, hi);
  step.label = std::string(RemainingLabelPrefix) + step.remaining;
  step.warn = step.remaining == OneMinuteLeft;
  step.fire = step.remaining == "0";
  return step;
}

ActionEnd RunCountdownTick(const LocalMoment& now, TimeOfDay target, std::string_view actionName, bool force,
                           SchedulerEffects& effects, const std::function<void(std::string_view)>& setLabel) {
  const CountdownStep step = CountdownTick(now.time, target, now.date);
  if (step.warn) effects.ShowWarning(step.remaining, actionName);
  setLabel(step.label);
  if (step.fire) return effects.RunAction(actionName, force);
  return ActionEnd::ReturnToCaller;
}

}  // namespace kestrune
