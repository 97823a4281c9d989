#pragma once
// The one-off countdown: run an action when the clock reaches a typed time of day.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "date_text.h"
#include "message.h"
#include "planned_run.h"
#include "scheduler_effects.h"
#include "time_fields.h"

namespace kestrune {

inline constexpr std::string_view CountdownStartText = "启动";
inline constexpr std::string_view CountdownStopText = "停止";
inline constexpr std::string_view RemainingLabelPrefix = "剩余时间：";

struct CountdownToggle {
  bool running = false;                      // the new state
  std::optional<MessageBoxContent> message;  // shown instead of changing state
};

// The start/stop button. Starting needs three filled fields that read as a time.
CountdownToggle ToggleCountdown(bool running, const TimeFieldTexts& fields);

// The typed time, or nullopt when the fields do not read as one.
std::optional<TimeOfDay> CountdownTarget(const TimeFieldTexts& fields);

struct CountdownStep {
  std::string remaining;  // RemainingTime between now and the target, either way round
  std::string label;      // "剩余时间：" + remaining
  bool warn = false;      // exactly one minute apart
  bool fire = false;      // the clock shows the target
};

CountdownStep CountdownTick(TimeOfDay now, TimeOfDay target, CalendarDate today);

// The quick mode counts to a time of day ("到点执行") or down from a duration ("倒计时").
enum class QuickKind { AtTime, Countdown };
inline constexpr std::string_view AtTimeOptionText = "到点执行";
inline constexpr std::string_view CountdownOptionText = "倒计时";

// The seconds the three fields give as a duration: hours, minutes and seconds as typed.
std::optional<int> CountdownDuration(const TimeFieldTexts& fields);

// The quick mode's run: warned a minute before, run at its time. At a time of day it comes
// back at the same time the next day after an action the program survives (standby), until
// stopped; a countdown stops after its action.
class QuickRun {
 public:
  // `value` is the time of day, or the duration in seconds for a countdown.
  void Start(QuickKind kind, int value, std::string actionName, const LocalMoment& now);
  // Stops it; a warning that stood only for it goes away.
  void Stop(SchedulerEffects& effects, WarningRoll& roll);
  bool Running() const { return running_; }
  QuickKind Kind() const { return kind_; }
  RunRef Ref() const { return RunRef{RunSource::Quick, id_}; }

  struct Step {
    std::string label;  // "剩余时间：" and the time left
    ActionEnd end = ActionEnd::ReturnToCaller;
    bool stopped = false;  // a countdown's action ran: the mode stops
  };
  // One 500 ms tick: warning, label, then the action, in that order. `force` is read when the
  // action runs.
  Step Tick(const LocalMoment& now, bool force, SchedulerEffects& effects, WarningRoll& roll);

  void Postpone(std::int64_t due) { PostponeRun(plan_, due); }
  const PlannedRun& Plan() const { return plan_; }

 private:
  bool running_ = false;
  int id_ = 0;  // a new number for every start, so an old warning never stands for a new run
  QuickKind kind_ = QuickKind::AtTime;
  TimeOfDay target_;
  std::string action_;
  PlannedRun plan_;
};

}  // namespace kestrune
