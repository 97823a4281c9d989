#pragma once
// The timing of the saver's frame thread and of its stop, apart from the platform: the caller
// gives the millisecond tick count, the 1 ms sleep and the frame, so the rules run the same on
// Windows and in tests.
#include <atomic>
#include <cstdint>

#include "pyrelle_scene.h"

namespace pyrelle {

// How long the window waits for the frame thread to finish, in milliseconds.
inline constexpr std::uint32_t StopWaitLimit = 2000;

// The frame thread's loop: a frame whenever one is due (the first at once), otherwise a sleep,
// until a stop is requested.
template <typename Tick, typename Sleep, typename Frame>
void RunFrameLoop(const std::atomic<bool>& stopRequested, Tick tick, Sleep sleep, Frame frame) {
  std::uint32_t last = 0;
  while (!stopRequested.load()) {
    const std::uint32_t now = tick();
    if (FrameDue(now, last)) {
      last = now;
      frame();
    } else {
      sleep();
    }
  }
}

// Whether the frame thread was ever created: it starts on the window's first background erase,
// which a window destroyed early (a preview in a minimised parent) never gets.
enum class FrameThreadStart { NeverStarted, Started };

// The window's side of the stop: asks the thread to stop and sleeps until it says it is done,
// but declares it done itself once more than StopWaitLimit ms have passed, so that a thread
// stuck in a frame cannot keep the window from closing. A thread that never started is done.
template <typename Tick, typename Sleep>
void RequestStopAndWait(std::atomic<bool>& stopRequested, std::atomic<bool>& threadDone, FrameThreadStart threadStart,
                        Tick tick, Sleep sleep) {
  stopRequested.store(true);
  if (threadStart == FrameThreadStart::NeverStarted) threadDone.store(true);
  const std::uint32_t start = tick();
  while (!threadDone.load()) {
    sleep();
    if (tick() - start > StopWaitLimit) threadDone.store(true);
  }
}

}  // namespace pyrelle
