#include "stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace savers::x11 {
namespace {

// The handler may touch only these; a signal handler cannot reach an object.
volatile sig_atomic_t g_stopRequested = 0;
int g_writeEnd = -1;

void OnStopSignal(int) {
  const int saved = errno;
  g_stopRequested = 1;
  if (g_writeEnd >= 0) {
    const char byte = 1;
    // A full pipe already wakes the loop; the result does not matter.
    [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    readEnd_ = ends[0];
    g_writeEnd = ends[1];
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

StopSignals::~StopSignals() {
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  if (g_writeEnd >= 0) close(g_writeEnd);
  if (readEnd_ >= 0) close(readEnd_);
  g_writeEnd = -1;
}

bool StopSignals::requested() const { return g_stopRequested != 0; }

}  // namespace savers::x11
