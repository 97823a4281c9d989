#pragma once
// What the scheduler's rules ask of the main window. The window implements this with
// the real warning window, power calls and task file; tests record the calls.
#include <filesystem>
#include <string_view>

namespace kestrune {

enum class ActionEnd {
  ReturnToCaller,  // standby, or a name that is no action: the program goes on
  EndProgram,      // log off, restart, shut down: the program must end now, without saving again
};

class SchedulerEffects {
 public:
  virtual ~SchedulerEffects() = default;
  virtual void SaveTasks() = 0;
  // Raises the minute's warning with the seconds actually left; a warning already counting
  // takes the new action name and counts on.
  virtual void ShowWarning(int secondsLeft, std::string_view actionName) = 0;
  // No run stands behind the warning any more (the clock went back, the machine was used).
  virtual void HideWarning() = 0;
  virtual ActionEnd RunAction(std::string_view actionName, bool force) = 0;
  virtual void StartSaver(const std::filesystem::path& saverFile) = 0;
};

}  // namespace kestrune
