// x11_probe: what the X11 saver tests do to a display besides starting the savers.
//
//   x11_probe windows L,T,R,B[,RRGGBB] ...   opens plain windows at those root rectangles,
//                                           prints "window 0x..." for each once all are on the
//                                           screen, and keeps them until stdin closes
//   x11_probe find TITLE MS                  prints the id of the top-level window so named
//   x11_probe close ID                       asks the window to close (WM_DELETE_WINDOW)
//   x11_probe key ID KEYSYM                  sends the window a key press (q, Escape)
//   x11_probe resize ID W H                  resizes the window and waits until it has the size
//   x11_probe expose ID                      clears the window to its background, which has the
//                                           server ask its client to draw all of it again
//   x11_probe screenshot-pixmap ID RRGGBB   hangs a pixmap of the window's size in that colour
//                                           on the window as the daemon hangs its screen image
//                                           (_SCREENSAVER_SCREENSHOT); it outlives the probe
//   x11_probe stacking ID... [--extents ID L R T B]
//                                           plays the window manager: the root's
//                                           _NET_CLIENT_LIST_STACKING (bottom first) and a
//                                           window's _NET_FRAME_EXTENTS
//   x11_probe shot ID|root OUT.png [RAW]     writes what the window shows as PNG (and as bare
//                                           RGB bytes to RAW), prints its WxH
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "png_output.h"

namespace {

// Monotonic time keeps the deadlines below from moving when the system clock is set.
long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

Window ParseWindow(Display* display, const char* text) {
  if (std::strcmp(text, "root") == 0) return DefaultRootWindow(display);
  // Base 0 takes the 0x form that the windows and find commands print as well as plain decimal.
  // Text that is no number gives 0.
  return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

// Creates and maps all the windows first and waits for them afterwards, so the first printed id
// already means that every window is mapped. The windows belong to this connection and vanish when
// it closes, which is why the function then blocks on stdin.
int OpenWindows(Display* display, int count, char** specs) {
  std::vector<Window> windows;
  for (int i = 0; i < count; ++i) {
    int l = 0, t = 0, r = 0, b = 0;
    unsigned colour = 0xC0C0C0;
    // Four values are enough, and the colour then stays C0C0C0. For example, 10,20,110,70 opens a
    // window 100 wide and 50 high at 10,20. An empty or reversed rectangle ends the command with
    // code 2.
    if (std::sscanf(specs[i], "%d,%d,%d,%d,%x", &l, &t, &r, &b, &colour) < 4 || r <= l || b <= t) {
      std::fprintf(stderr, "x11_probe: bad rectangle %s\n", specs[i]);
      return 2;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = colour;
    attributes.override_redirect = True;  // exactly where asked, window manager or not
    // Without this mask the server would not report MapNotify, and the wait below would never end.
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), l, t, static_cast<unsigned>(r - l),
                                        static_cast<unsigned>(b - t), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(display, window, ("probe window " + std::to_string(i + 1)).c_str());
    XMapWindow(display, window);
    windows.push_back(window);
  }
  for (Window window : windows) {
    XEvent event{};
    // The mask also lets through other structure events, such as ConfigureNotify, so these are
    // read and dropped until the window's MapNotify arrives.
    do XWindowEvent(display, window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
  }
  XSync(display, False);
  for (Window window : windows) std::printf("window 0x%lx\n", window);
  // Output to a pipe is buffered, so without the flush a test would wait for the ids while the
  // probe waits for stdin to close.
  std::fflush(stdout);
  char buffer[64];
  while (read(0, buffer, sizeof buffer) > 0) {}
  return 0;
}

// A window without a name, or one that is already gone, gives an empty title. Xlib allocates the
// name, so it is copied and then released with XFree.
std::string TitleOf(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name) title = name;
  if (name) XFree(name);
  return title;
}

// Xlib's default handler ends the process on a protocol error. With this one a failed request
// shows only in the result of the call, which matters when a window disappears between being
// listed and being asked about.
int ErrorsIgnored(Display*, XErrorEvent*) { return 0; }

// Polls about every 20 ms and looks at least once, even with a timeout of 0. Only direct children
// of the root are compared, so a window that a window manager has placed inside a frame is not
// found by its own title.
int Find(Display* display, const char* title, long long timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  do {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      // A client may set its title before it maps the window, so a match counts only once the
      // window is viewable.
      if (TitleOf(display, children[i]) == title && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        std::printf("0x%lx\n", children[i]);
        XFree(children);
        return 0;
      }
    }
    if (children) XFree(children);
    usleep(20000);
  } while (NowMs() < deadline);
  std::fprintf(stderr, "x11_probe: no window '%s'\n", title);
  return 1;
}

// Sends the WM_PROTOCOLS message that a window manager would send. The client decides what to do
// with it, and code 0 means only that the request went out, not that the window has closed.
int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

// Sends a press without a release and with no modifiers set, so a keysym that needs Shift arrives
// as the key's unshifted one. The server marks the event as sent, which lets a client tell it from
// real typing.
int Key(Display* display, Window window, const char* name) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.same_screen = True;
  event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym(name));
  XSendEvent(display, window, True, KeyPressMask, &event);
  XSync(display, False);
  // A keysym that no key carries has keycode 0. The event has been sent all the same, but the exit
  // code is 1.
  return event.xkey.keycode ? 0 : 1;
}

// XSync shows only that the server has processed the request, and a window manager may apply the
// new size later or change it. The size is therefore read back about every 10 ms for up to 5
// seconds, with code 1 if it never matches.
int Resize(Display* display, Window window, int width, int height) {
  XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display, False);
  const long long deadline = NowMs() + 5000;
  do {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    if (attributes.width == width && attributes.height == height) return 0;
    usleep(10000);
  } while (NowMs() < deadline);
  return 1;
}

int ClearAndExpose(Display* display, Window window) {
  // A width and height of 0 reach to the window's right and bottom edges, and True asks for the
  // Expose events.
  XClearArea(display, window, 0, 0, 0, 0, True);
  XSync(display, False);
  return 0;
}

int ScreenshotPixmap(Display* display, Window window, unsigned long colour) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  // By default the server frees a client's resources when it disconnects, and the property would
  // then name a pixmap that no longer exists. This mode keeps the pixmap after the probe exits.
  XSetCloseDownMode(display, RetainPermanent);
  const Pixmap pixmap =
      XCreatePixmap(display, window, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height),
                    static_cast<unsigned>(attributes.depth));
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XSetForeground(display, gc, colour);
  XFillRectangle(display, pixmap, gc, 0, 0, static_cast<unsigned>(attributes.width),
                 static_cast<unsigned>(attributes.height));
  XFreeGC(display, gc);
  const Atom property = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False);
  // Xlib reads format 32 property data as an array of longs, even where a long has 64 bits. The
  // ids and extents are therefore kept as unsigned long, not as 32-bit integers.
  const unsigned long id = pixmap;
  XChangeProperty(display, window, property, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&id), 1);
  XSync(display, False);
  return 0;
}

// Plain arguments are collected as window ids in the order given, while each --extents group is
// written to its window straight away. The root's list is replaced as a whole at the end, so a
// call with only --extents leaves that list empty.
int Stacking(Display* display, int count, char** args) {
  std::vector<unsigned long> clients;
  for (int i = 0; i < count; ++i) {
    // The option needs five values after it. With the arguments 0x1 --extents 0x2 1 1 20 1, count
    // is 7 and i is 1, so the test is 6 < 7. Then i moves to 6, the last value, and the loop's own
    // step goes past it.
    if (std::strcmp(args[i], "--extents") == 0 && i + 5 < count) {
      const Window window = static_cast<Window>(std::strtoul(args[i + 1], nullptr, 0));
      const unsigned long extents[4] = {std::strtoul(args[i + 2], nullptr, 0), std::strtoul(args[i + 3], nullptr, 0),
                                        std::strtoul(args[i + 4], nullptr, 0), std::strtoul(args[i + 5], nullptr, 0)};
      XChangeProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
      i += 5;
      continue;
    }
    clients.push_back(std::strtoul(args[i], nullptr, 0));
  }
  XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False),
                  XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(clients.data()),
                  static_cast<int>(clients.size()));
  XSync(display, False);
  return 0;
}

int Shot(Display* display, Window window, const char* path, const char* rawPath) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  // The server refuses this for a window that is not viewable or lies partly off the screen. As
  // errors are ignored, that arrives here as a null image and gives code 1.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return 1;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(attributes.width) * static_cast<std::size_t>(attributes.height) * 3);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // The fixed shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Pixel
      // 0x336699 then gives the bytes 0x33, 0x66 and 0x99.
      rgb.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
      rgb.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
      rgb.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  if (rawPath) {
    FILE* raw = std::fopen(rawPath, "wb");
    if (!raw) return 1;
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), raw) == rgb.size();
    // fclose writes out what is still buffered, so its result counts as well. It is tested first
    // so that the file is closed even after a short write.
    if (std::fclose(raw) != 0 || !written) return 1;
  }
  // The size is printed before the PNG is written, so only the exit code tells whether the PNG
  // succeeded.
  std::printf("%dx%d\n", attributes.width, attributes.height);
  return savers::writeRgbPng(path, attributes.width, attributes.height, rgb) ? 0 : 1;
}

}  // namespace

// Runs one command on one connection and returns its code: 0 for success, 1 for a failure and 2
// for wrong usage.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x11_probe windows|find|close|key|resize|shot ...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_probe: no display\n");
    return 1;
  }
  XSetErrorHandler(ErrorsIgnored);
  const std::string command = argv[1];
  // Stays 2 when no branch below matches, which covers an unknown command and a wrong number of
  // arguments.
  int code = 2;
  if (command == "windows")
    code = OpenWindows(display, argc - 2, argv + 2);
  else if (command == "find" && argc == 4)
    code = Find(display, argv[2], std::atoll(argv[3]));
  else if (command == "close" && argc == 3)
    code = Close(display, ParseWindow(display, argv[2]));
  else if (command == "key" && argc == 4)
    code = Key(display, ParseWindow(display, argv[2]), argv[3]);
  else if (command == "resize" && argc == 5)
    code = Resize(display, ParseWindow(display, argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  else if (command == "expose" && argc == 3)
    code = ClearAndExpose(display, ParseWindow(display, argv[2]));
  else if (command == "screenshot-pixmap" && argc == 4)
    code = ScreenshotPixmap(display, ParseWindow(display, argv[2]), std::strtoul(argv[3], nullptr, 16));
  else if (command == "stacking")
    code = Stacking(display, argc - 2, argv + 2);
  else if (command == "shot" && (argc == 4 || argc == 5))
    code = Shot(display, ParseWindow(display, argv[2]), argv[3], argc == 5 ? argv[4] : nullptr);
  // Closing the connection also destroys the windows opened by the windows command.
  XCloseDisplay(display);
  return code;
}
