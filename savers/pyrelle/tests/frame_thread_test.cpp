#include "frame_thread.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A tick count that moves only when the code under test sleeps (1 ms a sleep).
struct FakeClock {
  std::uint32_t now;
  int sleeps = 0;
  auto tick() {
    return [this] { return now; };
  }
  auto sleep() {
    return [this] {
      ++now;
      ++sleeps;
    };
  }
};

// Runs the frame loop until `frames` frames have run; returns the tick of each.
std::vector<std::uint32_t> FrameTicks(FakeClock& clock, int frames) {
  std::atomic<bool> stop{false};
  std::vector<std::uint32_t> ticks;
  pyrelle::RunFrameLoop(stop, clock.tick(), clock.sleep(), [&] {
    ticks.push_back(clock.now);
    if (static_cast<int>(ticks.size()) == frames) stop.store(true);
  });
  return ticks;
}

TEST(FrameLoop, FirstFrameAtOnceThenEvery25Milliseconds) {
  FakeClock clock{5000};
  EXPECT_EQ(FrameTicks(clock, 4), (std::vector<std::uint32_t>{5000, 5025, 5050, 5075}));
  EXPECT_EQ(clock.sleeps, 75);
}

TEST(FrameLoop, WrappedTickCountRunsAFrameAtOnce) {
  // The wrap comes 16 ms after a frame: the next frame runs then, not 25 ms later.
  FakeClock clock{0xFFFFFFF0u};
  EXPECT_EQ(FrameTicks(clock, 3), (std::vector<std::uint32_t>{0xFFFFFFF0u, 0, 25}));

  // Any reading below the last frame's is due at once.
  std::atomic<bool> stop{false};
  std::vector<std::uint32_t> seen;
  std::uint32_t readings[] = {1000, 1010, 3, 4, 28};
  int next = 0;
  pyrelle::RunFrameLoop(
      stop, [&] { return readings[next++]; }, [] {},
      [&] {
        seen.push_back(readings[next - 1]);
        if (seen.size() == 3) stop.store(true);
      });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1000, 3, 28}));
}

TEST(StopWait, ReturnsOnceTheThreadIsDone) {
  FakeClock clock{100};
  std::atomic<bool> stopRequested{false}, threadDone{false};
  int polls = 0;
  pyrelle::RequestStopAndWait(stopRequested, threadDone, pyrelle::FrameThreadStart::Started, clock.tick(), [&] {
    clock.sleep()();
    if (++polls == 5) threadDone.store(true);  // the thread finishes its frame
  });
  EXPECT_TRUE(stopRequested.load());
  EXPECT_EQ(clock.sleeps, 5);
}

TEST(StopWait, GivesUpJustOverTwoSecondsOnAHungThread) {
  for (std::uint32_t start : {100u, 0xFFFFFF00u}) {  // also across a wrap of the tick count
    FakeClock clock{start};
    std::atomic<bool> stopRequested{false}, threadDone{false};
    pyrelle::RequestStopAndWait(stopRequested, threadDone, pyrelle::FrameThreadStart::Started, clock.tick(),
                                clock.sleep());
    EXPECT_TRUE(threadDone.load());
    EXPECT_EQ(clock.sleeps, 2001) << start;
  }
}

TEST(StopWait, ADoneThreadIsNotWaitedFor) {
  FakeClock clock{100};
  std::atomic<bool> stopRequested{false}, threadDone{true};  // the thread has finished
  pyrelle::RequestStopAndWait(stopRequested, threadDone, pyrelle::FrameThreadStart::Started, clock.tick(),
                              clock.sleep());
  EXPECT_EQ(clock.sleeps, 0);
}

TEST(StopWait, AThreadThatNeverStartedIsNotWaitedFor) {
  // The window went before its first background erase: no thread will ever say it is done.
  FakeClock clock{100};
  std::atomic<bool> stopRequested{false}, threadDone{false};
  pyrelle::RequestStopAndWait(stopRequested, threadDone, pyrelle::FrameThreadStart::NeverStarted, clock.tick(),
                              clock.sleep());
  EXPECT_TRUE(stopRequested.load());
  EXPECT_TRUE(threadDone.load());
  EXPECT_EQ(clock.sleeps, 0);
}

}  // namespace
