/*
 * Pins down which inputs close a saver, which power codes count as input, and how far the mouse
 * may move. Most tests run a table of cases and print the failing input with the message. The
 * mouse tests check both the distance rule and that the reference point stays where it was first
 * set.
 */
#include "close_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace savers::host;

TEST(CloseRules, InputClosesOnlyTheFullScreenWindow) {
  const SaverInput userInput[] = {SaverInput::Key,         SaverInput::SystemKey,    SaverInput::LeftButton,
                                  SaverInput::RightButton, SaverInput::MiddleButton, SaverInput::Deactivated};
  for (SaverInput input : userInput) {
    // The braces name the mode only, so notices and platform keep their defaults, Ignored and
    // WindowsNT: user input has to close the window without any opt-in.
    EXPECT_TRUE(ClosesOn({WindowMode::FullScreen}, input)) << static_cast<int>(input);
    EXPECT_FALSE(ClosesOn({WindowMode::Preview}, input)) << static_cast<int>(input);
    // Asking for system notices must not open a way around the preview rule.
    EXPECT_FALSE(ClosesOn({WindowMode::Preview, SystemNotices::CloseSaver}, input)) << static_cast<int>(input);
  }
}

TEST(CloseRules, SystemNoticesCloseOnlySaversThatAskForThem) {
  struct Case {
    CloseRules rules;
    SaverInput input;
    bool closes;
  };
  const CloseRules plain{WindowMode::FullScreen, SystemNotices::Ignored, Platform::WindowsNT};
  const CloseRules noticing{WindowMode::FullScreen, SystemNotices::CloseSaver, Platform::WindowsNT};
  const CloseRules noticing9x{WindowMode::FullScreen, SystemNotices::CloseSaver, Platform::Windows9x};
  // Every setting here favours closing except the mode, so a false result can only come from the
  // preview check.
  const CloseRules preview{WindowMode::Preview, SystemNotices::CloseSaver, Platform::Windows9x};
  const Case cases[] = {
      {plain, SaverInput::PowerCriticalResume, false},     {plain, SaverInput::PowerSuspendOrResume, false},
      {plain, SaverInput::QueryCancelAutoPlay, false},     {noticing, SaverInput::PowerCriticalResume, true},
      {noticing, SaverInput::PowerSuspendOrResume, true},  {noticing, SaverInput::QueryCancelAutoPlay, false},
      {noticing9x, SaverInput::QueryCancelAutoPlay, true}, {preview, SaverInput::PowerSuspendOrResume, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClosesOn(c.rules, c.input), c.closes)
        << static_cast<int>(c.rules.notices) << static_cast<int>(c.rules.platform) << static_cast<int>(c.input);
  }
}

TEST(CloseRules, OnlySuspendAndResumeNoticesCountAsPowerInput) {
  struct Case {
    unsigned event;
    bool closes;
  };
  const Case cases[] = {
      {0x0000, true},   // PBT_APMQUERYSUSPEND
      {0x0004, true},   // PBT_APMSUSPEND
      {0x0007, true},   // PBT_APMRESUMESUSPEND
      {0x0012, true},   // PBT_APMRESUMEAUTOMATIC
      {0x000A, false},  // PBT_APMPOWERSTATUSCHANGE: battery level or power source
      {0x8013, false},  // PBT_POWERSETTINGCHANGE
      {0x0002, false},  // PBT_APMQUERYSUSPENDFAILED
      {0x0006, false},  // PBT_APMRESUMECRITICAL: comes as WM_POWER's critical resume as well
      {0x0008, false},  // PBT_APMBATTERYLOW
      {0xFFFF, false},
  };
  const CloseRules noticing{WindowMode::FullScreen, SystemNotices::CloseSaver, Platform::WindowsNT};
  for (const Case& c : cases) {
    // Runs the two steps the way the window procedure does. has_value() comes first because a code
    // that means nothing yields an empty optional, which must not be dereferenced.
    const std::optional<SaverInput> input = PowerBroadcastInput(c.event);
    EXPECT_EQ(input.has_value() && ClosesOn(noticing, *input), c.closes) << c.event;
  }
}

TEST(MouseWatch, MoreThanFourPixelsFromTheReferenceCloses) {
  struct Case {
    savers::Point to;
    bool tooFar;
  };
  // Both sides of the limit along the axes and on a diagonal: (102, 98) is 2 + 2 = 4 away and
  // stays, (103, 98) is 3 + 2 = 5 away and closes.
  const Case cases[] = {
      {{100, 100}, false}, {{104, 100}, false}, {{105, 100}, true},  {{96, 100}, false}, {{95, 100}, true},
      {{102, 98}, false},  {{103, 98}, true},   {{100, 104}, false}, {{100, 95}, true},
  };
  for (const Case& c : cases) {
    // A new watch for each case, so no case depends on the one before.
    MouseWatch watch;
    watch.setReference({100, 100});
    EXPECT_EQ(watch.movedTooFar(c.to), c.tooFar) << c.to.x << "," << c.to.y;
  }
}

TEST(MouseWatch, SmallMovesAddUpFromTheReference) {
  MouseWatch watch;
  EXPECT_FALSE(watch.movedTooFar({10, 10}));  // the first sighting sets the reference
  EXPECT_FALSE(watch.movedTooFar({13, 10}));
  EXPECT_FALSE(watch.movedTooFar({11, 12}));
  // 3 + 3 = 6 from the reference (10, 10), but only 2 + 1 = 3 from the previous point; a watch
  // that moved its reference along would miss this.
  EXPECT_TRUE(watch.movedTooFar({13, 13}));
  MouseWatch extreme;
  // The farthest two points can be apart: each difference is 4294967295 and their sum 8589934590,
  // so 32-bit arithmetic would fail here.
  extreme.setReference({INT32_MIN, INT32_MIN});
  EXPECT_TRUE(extreme.movedTooFar({INT32_MAX, INT32_MAX}));
}

}  // namespace
