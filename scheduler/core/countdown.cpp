/*
 * Turns three typed fields into a time of day or a duration, and drives the quick run that acts on
 * it. Start puts the due second on the local-seconds scale; Tick then lets StepRun judge the plan,
 * passes warnings to the roll, builds the label and runs the action last. CountdownTick works on
 * two times of one day and supplies the label while a timed run has not been moved.
 */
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
  // The earlier time goes first, so the distance ignores direction: at 22:00 a target of 06:00
  // gives 16 hours, not the 8 until morning.
  const TimeOfDay lo = now < target ? now : target;
  const TimeOfDay hi = now < target ? target : now;
  CountdownStep step;
  step.remaining = RemainingTime(today, today, lo, hi);
  step.label = std::string(RemainingLabelPrefix) + step.remaining;
  // Both flags compare RemainingTime's text, so changing its wording changes when they are set.
  step.warn = step.remaining == OneMinuteLeft;
  step.fire = step.remaining == "0";
  return step;
}

std::optional<int> CountdownDuration(const TimeFieldTexts& fields) {
  int seconds = 0;
  for (const int unit : {3600, 60, 1}) {
    const std::string& field = fields[static_cast<std::size_t>(unit == 3600 ? 0 : unit == 60 ? 1 : 2)];
    int value = 0;
    bool digit = false;
    for (const char c : field) {
      if (c == ' ') continue;
      // Testing the value before adding a digit keeps it at 999 or less, so the sum cannot
      // overflow. Minutes and seconds may pass 59: 0, 90, 0 gives 5400.
      if (c < '0' || c > '9' || value > 99) return std::nullopt;
      value = value * 10 + (c - '0');
      digit = true;
    }
    if (!digit) return std::nullopt;
    seconds += value * unit;
  }
  return seconds;
}

namespace {

std::int64_t NextTimeOfDay(TimeOfDay target, const LocalMoment& now) {
  const std::int64_t today = DayNumber(now.date);
  std::int64_t due = LocalSeconds(today, target);
  // A target equal to the current second stays today; only an earlier one moves to tomorrow.
  if (due < LocalSeconds(today, now.time)) due += SecondsPerDay;
  return due;
}

}  // namespace

void QuickRun::Start(QuickKind kind, int value, std::string actionName, const LocalMoment& now) {
  running_ = true;
  ++id_;
  kind_ = kind;
  action_ = std::move(actionName);
  plan_ = PlannedRun{};
  if (kind == QuickKind::AtTime) {
    target_ = TimeOfDay{value};
    plan_.due = NextTimeOfDay(target_, now);
  } else {
    plan_.due = LocalSeconds(DayNumber(now.date), now.time) + value;
  }
}

void QuickRun::Stop(SchedulerEffects& effects, WarningRoll& roll) {
  if (!running_) return;
  running_ = false;
  roll.Unwarn(Ref(), effects);
}

QuickRun::Step QuickRun::Tick(const LocalMoment& now, bool force, SchedulerEffects& effects, WarningRoll& roll) {
  Step result;
  if (!running_) return result;
  const std::int64_t nowSeconds = LocalSeconds(DayNumber(now.date), now.time);
  const RunStepResult step = StepRun(plan_, nowSeconds);
  if (step.step == RunStep::Warn) roll.Warn(Ref(), step.secondsLeft, action_, effects);
  if (step.step == RunStep::Unwarn) roll.Unwarn(Ref(), effects);
  const bool onPlan = kind_ == QuickKind::AtTime && !plan_.postponed && !plan_.deferred;
  // At its own time the label reads as it always has: the distance between the two times of
  // day; a moved run shows the time left to its new time.
  result.label = onPlan ? CountdownTick(now.time, target_, now.date).label
                        : std::string(RemainingLabelPrefix) + RunStatusText(plan_, nowSeconds);
  if (step.step != RunStep::Run) return result;
  roll.Ran(Ref());
  if (kind_ == QuickKind::Countdown) {
    running_ = false;
    result.stopped = true;
  } else {
    plan_ = PlannedRun{};
    // Counted from the typed time, so a postponement does not carry over to the next day. On an
    // exact hit NextTimeOfDay returns this very second, and without the added day the plan would
    // be due again at once.
    plan_.due = NextTimeOfDay(target_, now) + (NextTimeOfDay(target_, now) == nowSeconds ? SecondsPerDay : 0);
  }
  // By now the plan is already stopped or moved on, whatever the action does.
  result.end = effects.RunAction(action_, force);
  return result;
}

}  // namespace kestrune
