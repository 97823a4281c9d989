#pragma once
// The one-minute warning: a window that counts down the seconds left with a blinking frame.
// The count is a notice; the run happens when its own clock says so.
#include <cstdint>
#include <string_view>

namespace kestrune {

// What the warning window shows. Both of its timers (the 1 s count and the 100 ms
// blink) always run together.
class WarningWindow {
 public:
  virtual ~WarningWindow() = default;
  virtual void SetCountText(std::string_view text) = 0;
  virtual void SetActionText(std::string_view text) = 0;
  virtual void SetFrameVisible(bool visible) = 0;
  virtual void SetTimersRunning(bool running) = 0;
  virtual void SetVisible(bool visible) = 0;
};

enum class WarningState { Idle, Counting, Ended };

class Warning {
 public:
  explicit Warning(WarningWindow& window) : window_(window) {}

  // A raise while counting changes only the action name; otherwise counting starts at the
  // seconds left (60 at most).
  void ShowWarning(int secondsLeft, std::string_view actionName);
  void OnCountTimer();
  void OnBlinkTimer();
  void Dismiss();

  WarningState State() const { return state_; }
  std::int16_t SecondsLeft() const { return LT_; }

 private:
  WarningWindow& window_;
  WarningState state_ = WarningState::Idle;
  std::int16_t LT_ = 60;
  bool frameVisible_ = true;
};

}  // namespace kestrune
