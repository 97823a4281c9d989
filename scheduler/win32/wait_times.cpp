/*
 * Turns performance counter readings and the thread's processor time into milliseconds and sends
 * them to the debugger. MarkEntry stores both starting values in variables shared by every
 * WaitTimes object, so it must run before WindowShown and TickDone. It must also run on the thread
 * that calls WindowShown, because the processor time is that of the calling thread.
 */
#include "wait_times.h"

#include <windows.h>

#include <cstdio>

namespace kestrune::win32 {
namespace {

std::int64_t entry = 0;
double entryCpu = 0;

double MillisecondsBetween(std::int64_t from, std::int64_t to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  // At a frequency of 10,000,000 counts a second, a difference of 25,000 counts gives 2.5 ms.
  return static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The user-interface thread's processor time so far: on a busy machine the wall time also
// counts the time other programs had the processor.
double ThreadCpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return static_cast<double>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
  };
  return (ticks(kernel) + ticks(user)) / 10000.0;  // 100 ns units
}

}  // namespace

void WaitTimes::MarkEntry() {
  entry = Now();
  entryCpu = ThreadCpuMilliseconds();
}

std::int64_t WaitTimes::Now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

void WaitTimes::WindowShown(int tasks) const {
  char line[200];
  std::snprintf(line, sizeof line,
                "kestrune timing: window shown %.1f ms after entry (%.0f ms of processor time), %d tasks listed\n",
                MillisecondsBetween(entry, Now()), ThreadCpuMilliseconds() - entryCpu, tasks);
  OutputDebugStringA(line);
}

void WaitTimes::TickDone(std::int64_t started, int tasks) {
  // Once ten ticks are reported, later calls return before reading the counter or formatting text.
  if (ticks_ >= ReportedTicks) return;
  ++ticks_;
  // One reading serves both figures, so the tick's length and its distance from entry end at the
  // same instant.
  const std::int64_t done = Now();
  char line[200];
  std::snprintf(line, sizeof line, "kestrune timing: tick %d took %.3f ms over %d tasks, done %.1f ms after entry\n",
                ticks_, MillisecondsBetween(started, done), tasks, MillisecondsBetween(entry, done));
  OutputDebugStringA(line);
}

}  // namespace kestrune::win32
