#pragma once
// Black windows over the monitors a saver does not draw on. A saver that draws on the primary
// monitor only would otherwise leave the other monitors showing the live desktop, where the
// user's mouse would not end it. Each blanking window hands the user's input on to the saver's
// own window, so the saver's own closing rules decide.

#include <windows.h>

#include <vector>

namespace savers {

class MonitorBlanking {
 public:
  MonitorBlanking() = default;
  MonitorBlanking(const MonitorBlanking&) = delete;
  MonitorBlanking& operator=(const MonitorBlanking&) = delete;
  ~MonitorBlanking() { close(); }

  // Covers every monitor but the primary one with a black, topmost window that never takes the
  // activation away from `saverWindow`.
  void open(HINSTANCE instance, HWND saverWindow);
  // Destroys the blanking windows; the saver window calls it as it goes.
  void close();

 private:
  std::vector<HWND> windows_;
};

}  // namespace savers
