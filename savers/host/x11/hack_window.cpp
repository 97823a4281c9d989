/*
 * Opens the X connection and the target window, runs the saver's callback on it, and paces frames
 * against X events and stop signals. RunInHackWindow holds the order: signal handlers,
 * OpenHackWindow, the callback, CloseHackWindow. Inside the callback, RunFrameLoop drains events
 * through HandleEvent, draws when a frame is due and otherwise sleeps in poll. The own flag
 * decides who is in charge of the window: one made here is destroyed at the end and obeys keys and
 * the close button. X errors land in one process-wide variable, so WithoutXErrors calls must not
 * be nested.
 */
#include "hack_window.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "fps_line.h"

namespace savers::x11 {
namespace {

// X reports a refused request through a process-wide handler; it records here instead of
// ending the program, for the few requests whose failure we handle.
int g_lastXError = 0;

int RecordXError(Display*, XErrorEvent* event) {
  g_lastXError = event->error_code;
  return 0;
}

std::string HexId(std::uint64_t id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
  return text;
}

bool TakeGeometry(HackWindow& hack) {
  XWindowAttributes attributes{};
  if (!WithoutXErrors(hack.display, [&] { XGetWindowAttributes(hack.display, hack.window, &attributes); })) {
    return false;
  }
  hack.visual = attributes.visual;
  hack.depth = attributes.depth;
  hack.width = attributes.width;
  hack.height = attributes.height;
  return true;
}

bool MakeOwnWindow(HackWindow& hack, const char* title, const XVisualInfo* ownVisual) {
  Display* display = hack.display;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  Visual* visual = ownVisual ? ownVisual->visual : DefaultVisual(display, screen);
  const int depth = ownVisual ? ownVisual->depth : DefaultDepth(display, screen);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  // A window whose depth differs from its parent's needs a border pixel and colormap of its own;
  // the inherited ones would give BadMatch.
  attributes.border_pixel = 0;
  attributes.colormap = XCreateColormap(display, root, visual, AllocNone);
  attributes.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask;
  hack.window = XCreateWindow(display, root, 0, 0, OwnWindowWidth, OwnWindowHeight, 0, depth, InputOutput, visual,
                              CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  if (!hack.window) return false;
  hack.own = true;
  XStoreName(display, hack.window, title);
  XClassHint classHint{const_cast<char*>(title), const_cast<char*>(title)};
  XSetClassHint(display, hack.window, &classHint);
  hack.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, hack.window, &hack.deleteWindow, 1);
  XMapRaised(display, hack.window);
  // Drawing (and rain's look at what the window shows) starts once it is on the screen.
  XEvent event{};
  do {
    // Takes only this window's structure events and drops those before MapNotify; expose events
    // stay queued for the frame loop.
    XWindowEvent(display, hack.window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  return true;
}

}  // namespace

void ResetXErrors(Display* display) {
  // Requests are buffered and refused later, so this round trip lets errors of earlier requests
  // arrive before the code is cleared; otherwise they would be charged to the next call.
  XSync(display, False);
  g_lastXError = 0;
}

bool XErrorsSeen(Display* display) {
  XSync(display, False);
  return g_lastXError != 0;
}

std::int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

std::optional<HackWindow> OpenHackWindow(const HackOptions& options, const char* title, const XVisualInfo* ownVisual,
                                         std::string& error) {
  HackWindow hack;
  hack.display = XOpenDisplay(nullptr);
  if (!hack.display) {
    const char* name = XDisplayName(nullptr);
    error = std::string("cannot open display '") + (name ? name : "") + "'";
    return std::nullopt;
  }
  // Xlib's default handler ends the program, so this must be in place before a window id from
  // outside is tried.
  XSetErrorHandler(RecordXError);

  const bool named = options.target == DrawTarget::WindowId || (options.target == DrawTarget::Root && options.windowId);
  if (options.target == DrawTarget::OwnWindow) {
    if (!MakeOwnWindow(hack, title, ownVisual)) error = "cannot create a window";
  } else {
    hack.window = named ? static_cast<Window>(options.windowId) : DefaultRootWindow(hack.display);
  }
  // The words "no window" carry meaning: RunInHackWindow looks for them to return 2 instead of 1.
  if (error.empty() && !TakeGeometry(hack)) error = "no window " + HexId(options.windowId) + " on this display";
  if (!error.empty()) {
    CloseHackWindow(hack);
    return std::nullopt;
  }
  if (!hack.own) {
    // Another client's window: its size and its end matter; its input is the daemon's.
    XWindowAttributes attributes{};
    XGetWindowAttributes(hack.display, hack.window, &attributes);
    // XSelectInput replaces this client's whole mask, so the one already selected is kept in.
    XSelectInput(hack.display, hack.window, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  }
  return hack;
}

void CloseHackWindow(HackWindow& hack) {
  if (!hack.display) return;
  if (hack.own && hack.window) XDestroyWindow(hack.display, hack.window);
  XCloseDisplay(hack.display);
  hack.display = nullptr;
  hack.window = 0;
}

int RunInHackWindow(const HackOptions& options, const char* program, const XVisualInfo* ownVisual,
                    const std::function<int(HackWindow&, const StopSignals&)>& run) {
  const StopSignals stop;
  std::string error;
  std::optional<HackWindow> hack = OpenHackWindow(options, program, ownVisual, error);
  if (!hack) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return error.starts_with("no window") ? 2 : 1;
  }
  const int code = run(*hack, stop);
  CloseHackWindow(*hack);
  return code;
}

namespace {

enum class EventResult { Continue, End };

EventResult HandleEvent(HackWindow& hack, const XEvent& event, FrameHandler& handler) {
  switch (event.type) {
    case ConfigureNotify:
      // A move alone also sends ConfigureNotify; only a new size reaches the handler, once the
      // fields hold it.
      if (event.xconfigure.window == hack.window &&
          (event.xconfigure.width != hack.width || event.xconfigure.height != hack.height)) {
        hack.width = event.xconfigure.width;
        hack.height = event.xconfigure.height;
        handler.resized();
      }
      break;
    case Expose:
      // The count says how many expose events are still to follow, so a series leads to one call.
      if (event.xexpose.count == 0) handler.exposed();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == hack.window) {
        // The window is already gone; zero keeps CloseHackWindow from destroying it again.
        if (hack.own) hack.window = 0;
        return EventResult::End;
      }
      break;
    case KeyPress: {
      if (!hack.own) break;
      XKeyEvent key = event.xkey;
      const KeySym symbol = XLookupKeysym(&key, 0);
      if (symbol == XK_q || symbol == XK_Q || symbol == XK_Escape) return EventResult::End;
      break;
    }
    case ClientMessage:
      if (hack.own && static_cast<Atom>(event.xclient.data.l[0]) == hack.deleteWindow) return EventResult::End;
      break;
    default:
      break;
  }
  return EventResult::Continue;
}

}  // namespace

int RunFrameLoop(HackWindow& hack, const StopSignals& stop, const HackOptions& options, FrameHandler& handler) {
  std::unique_ptr<FpsLine> fps;
  // Freed on return, while the display its destructor uses is still open.
  if (options.showFps) fps = std::make_unique<FpsLine>(hack);
  std::int64_t due = MonotonicMicroseconds();
  while (!stop.requested()) {
    // Emptied before each sleep: Xlib may already have read events into its own queue, and poll
    // sees only the socket.
    while (XPending(hack.display)) {
      XEvent event{};
      XNextEvent(hack.display, &event);
      if (HandleEvent(hack, event, handler) == EventResult::End) return 0;
    }
    std::int64_t now = MonotonicMicroseconds();
    if (now >= due) {
      handler.frame();
      // Read again after drawing. With a period of 20,000 and due at 1,000,000, a frame ending at
      // 1,005,000 puts the next at 1,020,000; one ending at 1,050,000 puts it at 1,050,000.
      now = MonotonicMicroseconds();
      if (fps) fps->frameShown(now);
      XFlush(hack.display);
      // A late frame moves the schedule on instead of bunching the frames that follow.
      due = std::max(due + options.delayMicroseconds, now);
      continue;
    }
    pollfd watched[2] = {{ConnectionNumber(hack.display), POLLIN, 0}, {stop.fd(), POLLIN, 0}};
    // Rounds up: 1 microsecond left gives 1 ms, where 0 would make the loop spin until the frame
    // is due.
    const std::int64_t waitMilliseconds = (due - now + 999) / 1000;
    // The cap brings the loop back to requested() within about a second even when there is no pipe
    // to wake poll.
    poll(watched, stop.fd() >= 0 ? 2 : 1, static_cast<int>(std::min<std::int64_t>(waitMilliseconds, 1000)));
  }
  return 0;
}

}  // namespace savers::x11
