/*
 * Runs an action once the plan's conditions hold. Arm stores the plan and the first sample, Sample
 * turns pairs of neighbouring samples into rates for the meters, and Tick asks Holds, plans a run,
 * has the warning shown and at last starts the action. Sample and Tick are called separately but
 * share one millisecond clock, as Arm starts both from the first sample's time. `run_` exists only
 * after the conditions held at a tick or Postpone was called; Disarm withdraws a warning already
 * shown, Cancel merely forgets it.
 */
#include "condition_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrune {
namespace {

std::string Who(const ProgramTarget& program) {
  if (program.pid == 0) return program.name + "（所有同名进程）";
  return program.name + "（PID " + std::to_string(program.pid) + "）";
}

// "3分20秒": minutes may run past sixty, as the rules' own minutes do.
std::string MinutesSeconds(std::int64_t ms) {
  const std::int64_t seconds = std::max<std::int64_t>(0, ms / 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld分%02d秒", static_cast<long long>(seconds / 60),
                static_cast<int>(seconds % 60));
  return text;
}

// Shown cut, not rounded, so a rate below the limit never reads as the limit itself.
std::string Percent(double value) { return std::to_string(static_cast<long long>(std::floor(value))) + " %"; }

std::string Kilobytes(double value) {
  char text[32];
  // Cut to tenths for the same reason: 19.97 against a limit of 20 is shown as 19.9.
  std::snprintf(text, sizeof text, "%.1f KB/s", std::floor(value * 10.0) / 10.0);
  return text;
}

std::string QuietLine(std::string_view what, const QuietMeter& meter, std::string_view limitText,
                      std::string (*shown)(double)) {
  const std::string minutes = std::to_string(meter.Minutes()) + "分钟";
  const std::optional<double> rate = meter.LastRate();
  if (!rate) return std::string(what) + "：正在测量…（须低于 " + std::string(limitText) + " 达 " + minutes + "）";
  const std::string now = std::string(what) + " " + shown(*rate);
  if (*rate >= meter.Limit()) return now + "，未低于 " + std::string(limitText) + "（须连续 " + minutes + "）";
  return now + "，已低于 " + std::string(limitText) + " 达 " + MinutesSeconds(meter.QuietMs()) + " / " + minutes;
}

}  // namespace

std::string ConditionRun::Arm(ConditionPlan plan, const ConditionSample& first, SchedulerEffects& effects,
                              WarningRoll& roll) {
  // Comes before the checks, so a plan that is refused still ends the run armed earlier.
  Disarm(effects, roll);
  if (std::string problem = PlanProblem(plan); !problem.empty()) return problem;
  if (plan.program && !first.programRunning) {
    if (plan.program->pid == 0) return "没有名为 " + plan.program->name + " 的程序在运行，条件执行没有启动。";
    return "程序 " + Who(*plan.program) + "已经结束，条件执行没有启动。";
  }
  plan_ = std::move(plan);
  armed_ = true;
  ++id_;
  // The first sample is only a starting point; a rate needs a second one.
  lastSample_ = first;
  lastTickMs_ = first.ms;
  programEnded_ = false;
  cpu_.reset();
  net_.reset();
  if (plan_.cpu) cpu_.emplace(plan_.cpu->limit, plan_.cpu->minutes);
  if (plan_.net) net_.emplace(plan_.net->limit, plan_.net->minutes);
  return {};
}

void ConditionRun::Disarm(SchedulerEffects& effects, WarningRoll& roll) {
  // The warning is withdrawn first, since Cancel throws away the `warned` flag.
  if (run_ && run_->warned) roll.Unwarn(Ref(), effects);
  Cancel();
}

void ConditionRun::Cancel() {
  armed_ = false;
  run_.reset();
}

void ConditionRun::Sample(const ConditionSample& sample) {
  if (!armed_) return;
  // Once seen, the end of the program is kept until the next Arm, even if a program of that name
  // starts again. It is noted before the interval check, so a sample with no time passed still
  // counts for it.
  if (plan_.program && !sample.programRunning) programEnded_ = true;
  const std::int64_t interval = sample.ms - lastSample_.ms;
  // With no time passed, or a clock that went back, there is no interval to measure over; the
  // older sample stays the base.
  if (interval <= 0) return;
  const bool gap = interval > ConditionGapMs;
  if (cpu_) {
    if (gap) {
      cpu_->Restart();
    } else {
      // Stays empty when either sample lacks the reading, and is handed to the meter that way
      // instead of as a 0 that would look quiet.
      std::optional<double> busy;
      if (lastSample_.cpu && sample.cpu) busy = CpuBusyPercent(*lastSample_.cpu, *sample.cpu);
      cpu_->Add(lastSample_.ms, sample.ms, busy);
    }
  }
  if (net_) {
    if (gap) {
      net_->Restart();
    } else {
      std::optional<double> rate;
      if (lastSample_.interfaces && sample.interfaces) {
        rate = KilobytesPerSecond(TrafficBytes(*lastSample_.interfaces, *sample.interfaces), interval);
      }
      net_->Add(lastSample_.ms, sample.ms, rate);
    }
  }
  lastSample_ = sample;
}

bool ConditionRun::Holds() const {
  if (!armed_) return false;
  std::vector<bool> parts;
  if (plan_.program) parts.push_back(programEnded_);
  if (cpu_) parts.push_back(cpu_->Holds());
  if (net_) parts.push_back(net_->Holds());
  // `all_of` over an empty list is true, so without this a plan with no parts would hold at once.
  if (parts.empty()) return false;
  const auto held = [](bool part) { return part; };
  return plan_.join == ConditionJoin::All ? std::all_of(parts.begin(), parts.end(), held)
                                          : std::any_of(parts.begin(), parts.end(), held);
}

ActionEnd ConditionRun::Tick(std::int64_t ms, SchedulerEffects& effects, WarningRoll& roll) {
  if (!armed_) return ActionEnd::ReturnToCaller;
  if (ms - lastTickMs_ > ConditionGapMs) {
    // kestrune did not run for a while (the machine slept): nothing was measured meanwhile,
    // and a minute of warning begun before it does not count.
    if (cpu_) cpu_->Restart();
    if (net_) net_->Restart();
    if (run_ && run_->warned) {
      roll.Unwarn(Ref(), effects);
      // A postponed run keeps its due time and only loses its warning; a run that was not
      // postponed is dropped and planned afresh once the conditions hold.
      if (run_->postponed) {
        run_->warned = false;
      } else {
        run_.reset();
      }
    }
  }
  lastTickMs_ = ms;
  const std::int64_t now = ms / 1000;
  const bool holds = Holds();
  if (!run_) {
    if (!holds) return ActionEnd::ReturnToCaller;
    // Due at once: the minute of warning comes first.
    run_ = PlannedRun{now};
  }
  // A postponed run ten minutes away survives conditions that fail for a while; they matter only
  // when WarningSeconds or less remain.
  if (!holds && run_->due - now <= WarningSeconds) {
    // What it waits for no longer holds when its minute comes: it waits for it again.
    if (run_->warned) roll.Unwarn(Ref(), effects);
    run_.reset();
    return ActionEnd::ReturnToCaller;
  }
  const RunStepResult step = StepRun(*run_, now);
  switch (step.step) {
    case RunStep::Wait:
      break;
    case RunStep::Warn:
      roll.Warn(Ref(), step.secondsLeft, plan_.action, effects);
      break;
    case RunStep::Unwarn:
      roll.Unwarn(Ref(), effects);
      break;
    case RunStep::Run:
      roll.Ran(Ref());
      // The run is ended before the action starts, so a later Tick cannot start it twice. Cancel
      // leaves `plan_` alone, which is why it can still be read in the next line.
      Cancel();
      return effects.RunAction(plan_.action, plan_.force);
  }
  return ActionEnd::ReturnToCaller;
}

void ConditionRun::Postpone(int minutes) {
  if (!armed_) return;
  if (!run_) run_ = PlannedRun{};
  // Counted from the last tick, in the whole seconds Tick compares with: after a tick at 600000
  // ms, 5 minutes give 600 + 300 = 900.
  PostponeRun(*run_, lastTickMs_ / 1000 + static_cast<std::int64_t>(minutes) * 60);
}

std::vector<std::string> ConditionRun::StatusLines(std::int64_t ms) const {
  std::vector<std::string> lines;
  if (!armed_) return lines;
  if (plan_.program) lines.push_back((programEnded_ ? "程序已结束：" : "等待程序结束：") + Who(*plan_.program));
  if (cpu_) lines.push_back(QuietLine("CPU", *cpu_, Percent(cpu_->Limit()), Percent));
  if (net_) lines.push_back(QuietLine("网络", *net_, std::to_string(plan_.net->limit) + " KB/s", Kilobytes));
  std::string join = plan_.join == ConditionJoin::All ? "全部满足后执行：" : "任一满足后执行：";
  join += plan_.action;
  if (plan_.force) join += "（强制）";
  lines.push_back(std::move(join));
  // A run that is neither warned nor postponed adds no line.
  if (run_) {
    const std::int64_t left = SecondsLeft(*run_, ms / 1000);
    if (run_->warned) {
      lines.push_back("条件已满足：" + std::to_string(left) + " 秒后" + plan_.action);
    } else if (run_->postponed) {
      lines.push_back("已推迟：" + MinutesSeconds(left * 1000) + "后" + plan_.action + "，届时条件仍须满足");
    }
  }
  return lines;
}

std::string ConditionRun::Summary() const {
  if (!armed_) return {};
  if (run_ && run_->warned) return "条件执行：条件已满足，即将" + plan_.action;
  std::vector<std::string> parts;
  if (plan_.program) parts.push_back(plan_.program->name + " 结束");
  if (plan_.cpu) {
    parts.push_back("CPU 低于 " + std::to_string(plan_.cpu->limit) + " % 达 " + std::to_string(plan_.cpu->minutes) +
                    " 分钟");
  }
  if (plan_.net) {
    parts.push_back("网络低于 " + std::to_string(plan_.net->limit) + " KB/s 达 " + std::to_string(plan_.net->minutes) +
                    " 分钟");
  }
  std::string text = "条件执行已启动：等待 ";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += plan_.join == ConditionJoin::All ? " 且 " : " 或 ";
    text += parts[i];
  }
  return text + "，然后" + plan_.action;
}

}  // namespace kestrune
