#pragma once
// The one-off countdown: run an action when the clock reaches a typed time of day.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "date_text.h"
#include "message.h"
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

// One 500 ms tick: warning, label, then the action, in that order.
ActionEnd RunCountdownTick(const LocalMoment& now, TimeOfDay target, std::string_view actionName, bool force,
                           SchedulerEffects& effects, const std::function<void(std::string_view)>& setLabel);

}  // namespace kestrune
