/*
 * Drives an idle watch with invented input times and tick counts, and checks when it starts the
 * screen saver, warns of the action and runs it. Each test configures the rules before ticking.
 * The first tick with a new input value opens an idle period, and the minutes count from that
 * tick, not from the input time.
 */
#include "core/idle_watch.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune {
namespace {

using ::testing::_;
using ::testing::Return;
using ::testing::StrictMock;

const std::filesystem::path kSaver = "/programs/kestrune/Res/屏幕保护/rain.scr";

IdleConfig Rules(std::int16_t saverEnabled, std::int32_t saverMinutes, std::int16_t actionEnabled,
                 std::int32_t actionMinutes) {
  return IdleConfig{saverEnabled, saverMinutes, kSaver, actionEnabled, actionMinutes, "待机"};
}

class IdleWatchTest : public ::testing::Test {
 protected:
  // One watch tick per second from `from` ms to `to` ms, the last input at `input`.
  void Seconds(std::uint32_t input, std::uint32_t from, std::uint32_t to) {
    // `to` itself gets no tick, and the span must be a multiple of 1000 or the loop steps past its
    // end.
    for (std::uint32_t now = from; now != to; now += 1000) watch_.Tick(input, now, effects_, roll_);
  }

  IdleWatch watch_;
  WarningRoll roll_;
  // Strict, so a stretch of ticks without an expectation asserts that nothing happens.
  StrictMock<testing::MockEffects> effects_;
};

TEST_F(IdleWatchTest, StartsTheSaverOncePerIdlePeriod) {
  watch_.Configure(Rules(1, 10, 0, 30));
  // One start for each of the two periods below; twenty idle minutes, twice the limit, add no
  // second one.
  EXPECT_CALL(effects_, StartSaver(kSaver)).Times(2);
  Seconds(5000, 7000, 7000 + 20 * 60000);
  EXPECT_TRUE(watch_.SaverStarted());
  // New input starts a new period.
  Seconds(9000000, 9000000, 9000000 + 11 * 60000);
}

TEST_F(IdleWatchTest, BothRulesFireOnceEachAtTheirMinutes) {
  watch_.Configure(Rules(1, 10, 1, 30));
  const std::uint32_t start = 1000;
  watch_.Tick(500, start, effects_, roll_);
  Seconds(500, start + 1000, start + 10 * 60000);  // nothing before ten minutes

  EXPECT_CALL(effects_, StartSaver(kSaver));
  watch_.Tick(500, start + 10 * 60000, effects_, roll_);
  ::testing::Mock::VerifyAndClearExpectations(&effects_);

  // The action is warned a minute before.
  EXPECT_CALL(effects_, ShowWarning(60, "待机"));
  Seconds(500, start + 10 * 60000 + 1000, start + 30 * 60000);
  EXPECT_CALL(effects_, RunAction("待机", false)).WillOnce(Return(ActionEnd::ReturnToCaller));
  // The first tick here completes the thirty minutes and runs the action; the ten minutes after it
  // must not repeat it.
  Seconds(500, start + 30 * 60000, start + 40 * 60000);
  EXPECT_TRUE(watch_.ActionDone());
}

TEST_F(IdleWatchTest, ZeroMinutesStartsOnTheSecondTick) {
  watch_.Configure(Rules(1, 0, 0, 0));
  // This tick only opens the period, so even a limit of zero waits for the next one.
  watch_.Tick(42, 1000, effects_, roll_);
  EXPECT_CALL(effects_, StartSaver(kSaver));
  watch_.Tick(42, 2000, effects_, roll_);
}

TEST_F(IdleWatchTest, IdleTimeRunsAcrossTheTickCountWrap) {
  watch_.Configure(Rules(1, 1, 0, 0));
  const std::uint32_t start = 0xFFFFFFFFu - 30000;
  watch_.Tick(7, start, effects_, roll_);
  // The count has wrapped to 28999, yet unsigned subtraction of the start still gives 59000.
  watch_.Tick(7, start + 59000, effects_, roll_);  // wrapped, 59 s idle
  EXPECT_CALL(effects_, StartSaver(kSaver));
  watch_.Tick(7, start + 60000, effects_, roll_);
}

TEST_F(IdleWatchTest, LargeMinuteCountsDoNotOverflow) {
  // 100000 minutes is more than the 32-bit tick count can measure: it never fires.
  watch_.Configure(Rules(1, 100000, 1, 2147483647));
  // 100000 minutes are 6000000000 ms; cut to 32 bits that would be 1705032704, and the next tick
  // would wrongly fire.
  watch_.Tick(7, 0, effects_, roll_);
  watch_.Tick(7, 0xFFFFFFFFu, effects_, roll_);
}

TEST_F(IdleWatchTest, OnlyTheValueOneSwitchesARuleOn) {
  // With zero minutes both rules would fire on the second tick if 2 counted as on.
  watch_.Configure(Rules(2, 0, 2, 0));
  Seconds(7, 0, 5000);
}

TEST_F(IdleWatchTest, ARejectedSaverNameStartsNothing) {
  IdleConfig config = Rules(1, 0, 0, 0);
  config.saverPath.reset();
  watch_.Configure(config);
  Seconds(7, 0, 5000);
  // The start counts as done although there was no path to start, so the rule is spent for this
  // period.
  EXPECT_TRUE(watch_.SaverStarted());
}

}  // namespace
}  // namespace kestrune
