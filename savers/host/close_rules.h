#pragma once
// When a screen saver window closes itself on the user's input.

#include "canvas.h"

#include <optional>

namespace savers::host {

enum class WindowMode { FullScreen, Preview };

// What the window received, reduced to what the closing decision needs.
enum class SaverInput {
  Key,                   // WM_KEYDOWN
  SystemKey,             // WM_SYSKEYDOWN
  LeftButton,            // WM_LBUTTONDOWN
  RightButton,           // WM_RBUTTONDOWN
  MiddleButton,          // WM_MBUTTONDOWN
  Deactivated,           // WM_ACTIVATE with WA_INACTIVE, WM_ACTIVATEAPP with FALSE
  PowerCriticalResume,   // WM_POWER with PWR_CRITICALRESUME
  PowerSuspendOrResume,  // WM_POWERBROADCAST announcing a suspend or a resume (see PowerBroadcastInput)
  QueryCancelAutoPlay,   // the registered "QueryCancelAutoPlay" message
};

// Savers that also end on the power and autoplay notices of the system.
enum class SystemNotices { Ignored, CloseSaver };

// The autoplay query only closes a saver on Windows 95/98/Me.
enum class Platform { WindowsNT, Windows9x };

struct CloseRules {
  WindowMode mode = WindowMode::FullScreen;
  SystemNotices notices = SystemNotices::Ignored;
  Platform platform = Platform::WindowsNT;
};

bool ClosesOn(const CloseRules& rules, SaverInput input);

// The event codes of WM_POWERBROADCAST's wParam that this layer tells apart.
enum class PowerEvent : unsigned {
  QuerySuspend = 0x0000,        // PBT_APMQUERYSUSPEND
  Suspend = 0x0004,             // PBT_APMSUSPEND
  ResumeSuspend = 0x0007,       // PBT_APMRESUMESUSPEND
  PowerStatusChange = 0x000A,   // PBT_APMPOWERSTATUSCHANGE
  ResumeAutomatic = 0x0012,     // PBT_APMRESUMEAUTOMATIC
  PowerSettingChange = 0x8013,  // PBT_POWERSETTINGCHANGE
};

// What a WM_POWERBROADCAST with event code `event` means to a saver: only the machine going to
// sleep or waking up; a laptop's battery level or power source changing says nothing about the
// user, and a saver that closed on it would end by itself on battery.
std::optional<SaverInput> PowerBroadcastInput(unsigned event);

// The mouse closes a full-screen saver once it is more than this many pixels (|dx| + |dy|)
// away from where it was first seen; a nudge of the desk does not.
inline constexpr int MouseSlack = 4;

class MouseWatch {
 public:
  // Where the cursor is when the window opens; without it, the first move sets the point.
  void setReference(Point screenPoint) { reference_ = screenPoint; }

  // A move to `screenPoint`: true when it is too far from the reference point.
  bool movedTooFar(Point screenPoint);

 private:
  std::optional<Point> reference_;
};

}  // namespace savers::host
