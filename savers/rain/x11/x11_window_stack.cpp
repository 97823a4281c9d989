/*
 * Lists the windows on an X display's default screen, topmost first, as rectangles measured from
 * the drawn window's top-left corner. The window manager's stacking list is preferred; if it is
 * missing or empty, the root's direct children are taken instead. Both sources run from bottom to
 * top, so entries are gathered in that order and reversed once at the end. The top-level window
 * that holds the drawn one is left out on either path.
 */
#include "x11_window_stack.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <optional>

#include "hack_window.h"

namespace rain::x11 {
namespace {

using savers::x11::WithoutXErrors;

// A property of 32-bit items (X hands them over as longs).
std::vector<unsigned long> LongsProperty(Display* display, Window window, const char* name, Atom type) {
  // True means the atom is looked up but not created, so a name no client has interned yields None
  // and an empty result.
  const Atom property = XInternAtom(display, name, True);
  std::vector<unsigned long> values;
  if (property == None) return values;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const bool read = WithoutXErrors(display, [&] {
    // The length counts 32-bit units: at most 65536 items are read.
    XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &format, &count, &remaining,
                       &data);
  });
  if (read && data && actualType == type && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// The child of the root that holds `window` (itself when it is one); the root for the root.
Window TopLevelOf(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  while (window != root) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
  return root;
}

// attributes.x and y are relative to the parent, which may be a frame, so the position on the root
// is kept separately.
struct Placed {
  XWindowAttributes attributes;
  int rootX;
  int rootY;
};

std::optional<Placed> PlaceOf(Display* display, Window window) {
  Placed placed{};
  Window child = 0;
  const bool ok = WithoutXErrors(display, [&] {
    XGetWindowAttributes(display, window, &placed.attributes);
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &placed.rootX, &placed.rootY, &child);
  });
  // A listed window can be destroyed before it is queried; the X error then ends up here as an
  // empty result.
  if (!ok) return std::nullopt;
  return placed;
}

}  // namespace

std::vector<ListedWindow> TopLevelWindows(Display* display, Window drawn) {
  const Window root = DefaultRootWindow(display);
  const Window drawnTop = TopLevelOf(display, drawn);
  int originX = 0, originY = 0;
  // If this fails the origin stays (0, 0) and the rectangles remain in root coordinates.
  if (const std::optional<Placed> place = PlaceOf(display, drawn)) {
    originX = place->rootX;
    originY = place->rootY;
  }
  const auto relative = [&](int left, int top, int right, int bottom) {
    return savers::Rect{left - originX, top - originY, right - originX, bottom - originY};
  };

  std::vector<ListedWindow> bottomFirst;
  const std::vector<unsigned long> clients = LongsProperty(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  if (!clients.empty()) {
    for (const unsigned long id : clients) {
      const Window client = static_cast<Window>(id);
      // A client may sit inside a frame, so top-levels are compared as well as ids.
      if (client == drawn || TopLevelOf(display, client) == drawnTop) continue;
      const std::optional<Placed> place = PlaceOf(display, client);
      if (!place || place->attributes.map_state != IsViewable) continue;
      const std::vector<unsigned long> frame = LongsProperty(display, client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
      // The extents come as left, right, top, bottom. With 2, 2, 24, 2, a 400 x 300 client at (50,
      // 80) becomes 48, 56, 452, 382. Without four values the client area alone counts.
      const auto extent = [&](std::size_t i) { return frame.size() == 4 ? static_cast<int>(frame[i]) : 0; };
      bottomFirst.push_back({relative(place->rootX - extent(0), place->rootY - extent(2),
                                      place->rootX + place->attributes.width + extent(1),
                                      place->rootY + place->attributes.height + extent(3)),
                             true});
    }
  } else {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) {
        if (children[i] == drawnTop) continue;
        XWindowAttributes attributes{};
        if (!WithoutXErrors(display, [&] { XGetWindowAttributes(display, children[i], &attributes); })) continue;
        // InputOnly windows show nothing on the screen.
        if (attributes.map_state != IsViewable || attributes.c_class != InputOutput) continue;
        // x and y mark the border's outer corner while width and height exclude it, so 200 wide
        // with border 1 spans 202.
        const int border = attributes.border_width;
        bottomFirst.push_back({relative(attributes.x, attributes.y, attributes.x + attributes.width + 2 * border,
                                        attributes.y + attributes.height + 2 * border),
                               true});
      }
      if (children) XFree(children);
    }
  }
  std::reverse(bottomFirst.begin(), bottomFirst.end());
  return bottomFirst;
}

}  // namespace rain::x11
