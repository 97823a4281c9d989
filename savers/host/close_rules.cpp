/*
 * Puts a received input through three filters in turn: the window's mode, the kind of input, the
 * saver's settings. PowerBroadcastInput sorts raw power codes beforehand, and MouseWatch holds the
 * only state, the point moves are measured from.
 */
#include "close_rules.h"

#include <cstdint>
#include <cstdlib>

namespace savers::host {

bool ClosesOn(const CloseRules& rules, SaverInput input) {
  if (rules.mode != WindowMode::FullScreen) return false;
  switch (input) {
    case SaverInput::Key:
    case SaverInput::SystemKey:
    case SaverInput::LeftButton:
    case SaverInput::RightButton:
    case SaverInput::MiddleButton:
    case SaverInput::Deactivated:
      return true;
    case SaverInput::PowerCriticalResume:
    case SaverInput::PowerSuspendOrResume:
      return rules.notices == SystemNotices::CloseSaver;
    case SaverInput::QueryCancelAutoPlay:
      return rules.notices == SystemNotices::CloseSaver && rules.platform == Platform::Windows9x;
  }
  return false;
}

std::optional<SaverInput> PowerBroadcastInput(unsigned event) {
  switch (static_cast<PowerEvent>(event)) {
    case PowerEvent::QuerySuspend:
    case PowerEvent::Suspend:
    case PowerEvent::ResumeSuspend:
    case PowerEvent::ResumeAutomatic:
      return SaverInput::PowerSuspendOrResume;
    case PowerEvent::PowerStatusChange:
    case PowerEvent::PowerSettingChange:
      return std::nullopt;
  }
  // Codes without an enumerator, such as 0x0002, match no case and end here.
  return std::nullopt;
}

bool MouseWatch::movedTooFar(Point screenPoint) {
  if (!reference_) {
    reference_ = screenPoint;
    return false;
  }
  // Widened before subtracting: from INT32_MIN to INT32_MAX is 4294967295, more than an int holds.
  // The reference stays put, so slow drift adds up.
  const std::int64_t dx = static_cast<std::int64_t>(screenPoint.x) - reference_->x;
  const std::int64_t dy = static_cast<std::int64_t>(screenPoint.y) - reference_->y;
  return std::llabs(dx) + std::llabs(dy) > MouseSlack;
}

}  // namespace savers::host
