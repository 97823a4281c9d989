#include "x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include <bit>

#include "raster_canvas.h"

namespace rain::x11 {
namespace {

// One 8-bit channel of a pixel under a TrueColor mask.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  const unsigned long top = mask >> std::countr_zero(mask);
  return static_cast<std::uint8_t>(top == 255 ? value : value * 255 / top);
}

// The screen as the daemon saw it before blanking: it hangs a pixmap of it on the window it
// hands to the hack, whose own contents are then blank. None when there is no such pixmap.
Drawable DaemonScreenshot(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", True);
  if (property == None) return None;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Drawable pixmap = None;
  const bool read = savers::x11::WithoutXErrors(display, [&] {
    XGetWindowProperty(display, window, property, 0, 1, False, XA_PIXMAP, &type, &format, &count, &remaining, &data);
  });
  if (read && data && type == XA_PIXMAP && format == 32 && count == 1) {
    pixmap = static_cast<Drawable>(*reinterpret_cast<const unsigned long*>(data));
  }
  if (data) XFree(data);
  return pixmap;
}

}  // namespace

std::unique_ptr<savers::Canvas> X11Desktop::capture() {
  const int width = hack_.width;
  const int height = hack_.height;
  auto picture = std::make_unique<savers::RasterCanvas>(width, height);
  picture->fillRect({0, 0, width, height}, PlainDesktopColour);
  if (picture_ == DesktopPicture::WindowContents && hack_.visual->c_class == TrueColor) {
    const Drawable screenshot = DaemonScreenshot(hack_.display, hack_.window);
    XImage* image = nullptr;
    if (screenshot != None) {
      // A pixmap smaller than the window would refuse the whole request.
      Window root = 0;
      int x = 0, y = 0;
      unsigned pixmapWidth = 0, pixmapHeight = 0, border = 0, depth = 0;
      savers::x11::WithoutXErrors(hack_.display, [&] {
        if (XGetGeometry(hack_.display, screenshot, &root, &x, &y, &pixmapWidth, &pixmapHeight, &border, &depth) &&
            static_cast<int>(depth) == hack_.depth) {
          image = XGetImage(hack_.display, screenshot, 0, 0, std::min(pixmapWidth, static_cast<unsigned>(width)),
                            std::min(pixmapHeight, static_cast<unsigned>(height)), AllPlanes, ZPixmap);
        }
      });
    }
    if (!image) {
      savers::x11::WithoutXErrors(hack_.display, [&] {
        image = XGetImage(hack_.display, hack_.window, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
      });
    }
    if (image) {
      const Visual& visual = *hack_.visual;
      for (int y = 0; y < std::min(height, image->height); ++y) {
        for (int x = 0; x < std::min(width, image->width); ++x) {
          const unsigned long pixel = XGetPixel(image, x, y);
          picture->setPixel(
              x, y,
              {Channel(pixel, visual.red_mask), Channel(pixel, visual.green_mask), Channel(pixel, visual.blue_mask)});
        }
      }
      XDestroyImage(image);
    }
  }
  return picture;
}

}  // namespace rain::x11
