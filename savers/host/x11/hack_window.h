#pragma once
// The window a hack draws on, as the daemon's conventions give it (a window of its own, the
// root window, the daemon's window or a window id), and the frame loop that wires its events,
// the stop signals and the frame period to the saver.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hack_options.h"
#include "stop_signals.h"

namespace savers::x11 {

struct HackWindow {
  Display* display = nullptr;
  Window window = 0;
  bool own = false;  // made by us: it takes keys and the close button
  Visual* visual = nullptr;
  int depth = 0;
  int width = 0;
  int height = 0;
  Atom deleteWindow = 0;
};

// The size of a window of its own.
inline constexpr int OwnWindowWidth = 800;
inline constexpr int OwnWindowHeight = 600;

// Opens the display and the window the options name; a window of its own is made with
// `ownVisual` (the screen's default when null), mapped and waited for. On failure `error` says why.
std::optional<HackWindow> OpenHackWindow(const HackOptions& options, const char* title, const XVisualInfo* ownVisual,
                                         std::string& error);
// Destroys a window of our own and closes the display.
void CloseHackWindow(HackWindow& hack);

// A hack's life after its command line: the stop signals taken, the window opened, `run` with
// both, the window closed. Returns what `run` returns; a window that cannot be had is reported
// on stderr and gives 2 when the named window does not exist, else 1.
int RunInHackWindow(const HackOptions& options, const char* program, const XVisualInfo* ownVisual,
                    const std::function<int(HackWindow&, const StopSignals&)>& run);

// What the frame loop calls.
class FrameHandler {
 public:
  FrameHandler() = default;
  FrameHandler(const FrameHandler&) = delete;
  FrameHandler& operator=(const FrameHandler&) = delete;
  virtual ~FrameHandler() = default;

  // The window has a new size (already in the HackWindow).
  virtual void resized() = 0;
  // Part of the window must be drawn again.
  virtual void exposed() = 0;
  // One frame is due.
  virtual void frame() = 0;
};

// Frames every `options.delayMicroseconds` (never two at once when a frame is late), the
// frame-rate line when asked, until a stop signal, the window's end, or q / Escape / the close
// button on a window of its own. Returns the exit code: 0.
int RunFrameLoop(HackWindow& hack, const StopSignals& stop, const HackOptions& options, FrameHandler& handler);

// Runs `call` and reports whether the X server refused it (XSync inside).
template <typename Call>
bool WithoutXErrors(Display* display, Call call);

// Monotonic time in microseconds.
std::int64_t MonotonicMicroseconds();

// The error code of the last X request refused since ResetXErrors, for WithoutXErrors.
void ResetXErrors(Display* display);
bool XErrorsSeen(Display* display);

template <typename Call>
bool WithoutXErrors(Display* display, Call call) {
  ResetXErrors(display);
  call();
  return !XErrorsSeen(display);
}

}  // namespace savers::x11
