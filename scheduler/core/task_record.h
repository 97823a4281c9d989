#pragma once
// One power task: five texts, stored exactly as the user entered or picked them.
#include <string>

namespace kestrune {

inline constexpr std::string_view ModeByDate = "按时间";
inline constexpr std::string_view ModeByWeekday = "按星期";

inline constexpr std::string_view ActionLogOff = "注销";
inline constexpr std::string_view ActionRestart = "重启";
inline constexpr std::string_view ActionStandby = "待机";
inline constexpr std::string_view ActionShutDown = "关机";
inline constexpr std::string_view ActionHibernate = "休眠";
inline constexpr std::string_view ActionLock = "锁定";

struct TaskRecord {
  std::string Mode;    // ModeByDate or ModeByWeekday
  std::string From;    // first date ("2010-05-06") or first weekday name
  std::string To;      // last date or last weekday name
  std::string At;      // time of day as typed ("22:30:00", "8:5:0")
  std::string Action;  // one of the action names

  bool operator==(const TaskRecord&) const = default;
};

}  // namespace kestrune
