#pragma once
// What a user waits for, measured inside the program with the performance counter: from the
// program's entry to the main window on screen with its list painted, and each of the first
// ticks on the user-interface thread. The figures go to the debugger's output, one line each
// ("kestrune timing: ..."), never to a file, so the data files and the dry-run log stay as they are.
#include <cstdint>

namespace kestrune::win32 {

class WaitTimes {
 public:
  // The first thing the program does; the later figures count from here.
  static void MarkEntry();
  // A reading of the performance counter, for TickDone.
  static std::int64_t Now();

  // The window is shown and painted with `tasks` rows in its list.
  void WindowShown(int tasks) const;
  // A tick that began at `started` (a Now() reading) is done. Only the first few ticks are
  // reported: enough for a median, and a long-running program writes nothing more.
  void TickDone(std::int64_t started, int tasks);

  static constexpr int ReportedTicks = 10;

 private:
  int ticks_ = 0;
};

}  // namespace kestrune::win32
