#include "warning.h"

#include <string>

namespace kestrune {

void Warning::ShowWarning(int secondsLeft, std::string_view actionName) {
  if (state_ == WarningState::Counting) {
    window_.SetActionText(actionName);
    window_.SetVisible(true);
    return;
  }
  LT_ = static_cast<std::int16_t>(secondsLeft < 1 ? 1 : secondsLeft > 60 ? 60 : secondsLeft);
  window_.SetCountText(std::to_string(LT_));
  window_.SetActionText(actionName);
  window_.SetTimersRunning(true);
  window_.SetVisible(true);
  state_ = WarningState::Counting;
}

void Warning::OnCountTimer() {
  if (state_ != WarningState::Counting) return;
  --LT_;
  window_.SetCountText(std::to_string(LT_));
  if (LT_ <= 0) {
    window_.SetTimersRunning(false);
    frameVisible_ = false;
    window_.SetFrameVisible(false);
    state_ = WarningState::Ended;
  }
}

void Warning::OnBlinkTimer() {
  if (state_ != WarningState::Counting) return;
  frameVisible_ = !frameVisible_;
  window_.SetFrameVisible(frameVisible_);
}

void Warning::Dismiss() {
  window_.SetTimersRunning(false);
  LT_ = 60;
  window_.SetVisible(false);
  state_ = WarningState::Idle;
}

}  // namespace kestrune
