/*
 * Takes the countdown warning through its states with a fake window that stores what it was last
 * told to show. The tests call the timer handlers directly, so a minute passes at once. A raise
 * starts the count from idle or after it has ended, but during a count it changes only the action
 * name; dismissing hides the window and returns to idle.
 */
#include "core/warning.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrune {
namespace {

// Keeps what the window would show.
struct FakeWarningWindow : WarningWindow {
  void SetCountText(std::string_view text) override { count = text; }
  void SetActionText(std::string_view text) override { action = text; }
  void SetFrameVisible(bool value) override { frameVisible = value; }
  void SetTimersRunning(bool value) override { timersRunning = value; }
  void SetVisible(bool value) override { visible = value; }

  std::string count = "60";
  std::string action = "关机";
  bool frameVisible = true;
  bool timersRunning = false;
  bool visible = false;
};

class WarningTest : public ::testing::Test {
 protected:
  // Each call stands for one message of the one-second timer.
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) warning_.OnCountTimer();
  }

  // The window is declared before the warning that holds on to it, so it is built first and
  // destroyed last.
  FakeWarningWindow window_;
  Warning warning_{window_};
};

TEST_F(WarningTest, ASecondRaiseDoesNotRestartTheCount) {
  warning_.ShowWarning(60, "关机");
  EXPECT_TRUE(window_.visible);
  EXPECT_TRUE(window_.timersRunning);
  Seconds(1);
  warning_.ShowWarning(60, "关机");
  // One second has gone from 60; the second raise passes 60 again, but the count stays at 59.
  EXPECT_EQ(window_.count, "59");
  EXPECT_EQ(warning_.State(), WarningState::Counting);
}

TEST_F(WarningTest, ANewActionNameChangesOnlyTheLabel) {
  warning_.ShowWarning(60, "待机");
  Seconds(10);
  warning_.ShowWarning(60, "关机");
  EXPECT_EQ(window_.action, "关机");
  EXPECT_EQ(window_.count, "50");
}

TEST_F(WarningTest, DismissedWindowStartsFromSixtyAgain) {
  warning_.ShowWarning(60, "关机");
  Seconds(18);
  EXPECT_EQ(window_.count, "42");
  warning_.Dismiss();
  EXPECT_FALSE(window_.visible);
  EXPECT_FALSE(window_.timersRunning);
  EXPECT_EQ(warning_.State(), WarningState::Idle);
  EXPECT_EQ(warning_.SecondsLeft(), 60);
  warning_.ShowWarning(60, "关机");
  EXPECT_EQ(window_.count, "60");
  EXPECT_TRUE(window_.visible);
}

TEST_F(WarningTest, EndsAtZeroWithoutTheFrameAndCanBeRaisedAgain) {
  warning_.ShowWarning(60, "待机");
  // Each blink flips the frame, which starts out visible: seven flips leave it hidden, the eighth
  // shows it again.
  for (int i = 0; i < 7; ++i) warning_.OnBlinkTimer();
  EXPECT_FALSE(window_.frameVisible);
  warning_.OnBlinkTimer();
  EXPECT_TRUE(window_.frameVisible);
  Seconds(60);
  EXPECT_EQ(window_.count, "0");
  EXPECT_FALSE(window_.frameVisible);
  EXPECT_FALSE(window_.timersRunning);
  // Reaching zero stops the timers but leaves the window up, unlike a dismissal, which also hides
  // it.
  EXPECT_TRUE(window_.visible);
  EXPECT_EQ(warning_.State(), WarningState::Ended);
  Seconds(5);
  EXPECT_EQ(window_.count, "0") << "a late timer message changes nothing";

  warning_.ShowWarning(60, "待机");
  EXPECT_EQ(warning_.State(), WarningState::Counting);
  EXPECT_EQ(window_.count, "60");
  EXPECT_TRUE(window_.timersRunning);
}

TEST_F(WarningTest, CountsFromTheSecondsActuallyLeft) {
  warning_.ShowWarning(57, "关机");
  EXPECT_EQ(window_.count, "57");
  Seconds(57);
  EXPECT_EQ(warning_.State(), WarningState::Ended);
  warning_.Dismiss();
  warning_.ShowWarning(0, "关机");  // never shows 0 while counting
  // A raise with 0 seconds is lifted to 1, so the count still has a step to run before it ends.
  EXPECT_EQ(window_.count, "1");
}

}  // namespace
}  // namespace kestrune
