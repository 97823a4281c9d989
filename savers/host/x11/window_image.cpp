#include "window_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "pixel_rows.h"

namespace savers::x11 {
namespace {

// The position of a mask's lowest bit, for 8-bit channels of a TrueColor visual.
int ShiftOf(unsigned long mask) { return mask ? std::countr_zero(mask) : 0; }

}  // namespace

WindowImage::WindowImage(const HackWindow& hack, int width, int height) : hack_(hack) {
  gc_ = XCreateGC(hack.display, hack.window, 0, nullptr);
  clippedGc_ = XCreateGC(hack.display, hack.window, 0, nullptr);
  // Only direct colour visuals of 24 or 32 bits are drawn; the rest stay black.
  if (hack.visual->c_class != TrueColor || hack.depth < 24) return;
  redShift_ = ShiftOf(hack.visual->red_mask);
  greenShift_ = ShiftOf(hack.visual->green_mask);
  blueShift_ = ShiftOf(hack.visual->blue_mask);
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!makeShared(width, height)) makePlain(width, height);
}

WindowImage::~WindowImage() {
  if (image_ && transport_ == ImageTransport::SharedMemory) {
    XShmDetach(hack_.display, &segment_);
    XSync(hack_.display, False);
    image_->data = nullptr;
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
  } else if (image_) {
    XDestroyImage(image_);  // frees the pixels too
  }
  XFreeGC(hack_.display, clippedGc_);
  XFreeGC(hack_.display, gc_);
}

bool WindowImage::makeShared(int width, int height) {
  if (!XShmQueryExtension(hack_.display)) return false;
  XImage* image = XShmCreateImage(hack_.display, hack_.visual, static_cast<unsigned>(hack_.depth), ZPixmap, nullptr,
                                  &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return false;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  image->data = segment_.shmaddr;
  segment_.readOnly = False;
  // A server on another machine cannot attach: that shows here, not as a later failure.
  const bool attached = WithoutXErrors(hack_.display, [&] { XShmAttach(hack_.display, &segment_); });
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(segment_.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    return false;
  }
  image_ = image;
  transport_ = ImageTransport::SharedMemory;
  return true;
}

bool WindowImage::makePlain(int width, int height) {
  const int pad = 32;
  XImage* image = XCreateImage(hack_.display, hack_.visual, static_cast<unsigned>(hack_.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), pad, 0);
  if (!image) return false;
  image->data = static_cast<char*>(
      std::calloc(static_cast<std::size_t>(image->bytes_per_line), static_cast<std::size_t>(height)));
  if (!image->data) {
    XDestroyImage(image);
    return false;
  }
  image_ = image;
  transport_ = ImageTransport::PutImage;
  return true;
}

void WindowImage::convert(const savers::RasterCanvas& canvas, const savers::Rect& area) {
  const savers::RasterCanvas::Pixels& pixels = canvas.pixels();
  const bool fast = image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst;
  // The usual layout of a 24-bit visual: 0x00RRGGBB.
  const bool ordered = redShift_ == 16 && greenShift_ == 8 && blueShift_ == 0;
  for (int y = area.top; y < area.bottom; ++y) {
    const savers::Colour* from = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width());
    char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
    if (fast && ordered) {
      savers::ToPackedRow(from + area.left, reinterpret_cast<std::uint32_t*>(row) + area.left,
                          static_cast<std::size_t>(area.right - area.left));
    } else if (fast) {
      auto* to = reinterpret_cast<std::uint32_t*>(row);
      for (int x = area.left; x < area.right; ++x) {
        to[x] = static_cast<std::uint32_t>(from[x].r) << redShift_ |
                static_cast<std::uint32_t>(from[x].g) << greenShift_ |
                static_cast<std::uint32_t>(from[x].b) << blueShift_;
      }
    } else {
      for (int x = area.left; x < area.right; ++x) {
        XPutPixel(image_, x, y,
                  static_cast<unsigned long>(from[x].r) << redShift_ |
                      static_cast<unsigned long>(from[x].g) << greenShift_ |
                      static_cast<unsigned long>(from[x].b) << blueShift_);
      }
    }
  }
}

void WindowImage::prefetchRows(const savers::RasterCanvas& canvas, const savers::Rect& area) const {
  // The areas are small and scattered: each row starts on another cache line, and most often
  // another page, of both the canvas and the image. Asking for all of them first lets their
  // misses overlap instead of coming one row at a time (rain at 1920 x 1080: 0.08 to 0.1 ms
  // less of its 1.4 to 1.6 ms a frame, in runs one after the other; asking further ahead, for
  // the rows of the fourth or eighth area on, gained nothing more).
  const savers::Colour* pixels = canvas.pixels().data();
  const auto stride = static_cast<std::size_t>(canvas.width());
  for (int y = area.top; y < area.bottom; ++y) {
    __builtin_prefetch(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(area.left));
    __builtin_prefetch(image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line +
                           static_cast<std::ptrdiff_t>(area.left) * (image_->bits_per_pixel / 8),
                       1);
  }
}

void WindowImage::put(const savers::Rect& area) {
  const auto width = static_cast<unsigned>(area.width());
  const auto height = static_cast<unsigned>(area.height());
  if (transport_ == ImageTransport::SharedMemory) {
    XShmPutImage(hack_.display, hack_.window, gc_, image_, area.left, area.top, area.left, area.top, width, height,
                 False);
  } else {
    XPutImage(hack_.display, hack_.window, gc_, image_, area.left, area.top, area.left, area.top, width, height);
  }
}

void WindowImage::putClipped(std::span<const savers::Rect> areas) {
  clip_.clear();
  savers::Rect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const savers::Rect& area : areas) {
    clip_.push_back({static_cast<short>(area.left), static_cast<short>(area.top),
                     static_cast<unsigned short>(area.width()), static_cast<unsigned short>(area.height())});
    bounds = {std::min(bounds.left, area.left), std::min(bounds.top, area.top), std::max(bounds.right, area.right),
              std::max(bounds.bottom, area.bottom)};
  }
  if (clip_.empty()) return;
  XSetClipRectangles(hack_.display, clippedGc_, 0, 0, clip_.data(), static_cast<int>(clip_.size()), Unsorted);
  XShmPutImage(hack_.display, hack_.window, clippedGc_, image_, bounds.left, bounds.top, bounds.left, bounds.top,
               static_cast<unsigned>(bounds.width()), static_cast<unsigned>(bounds.height()), False);
}

void WindowImage::showAgain() {
  if (!image_) return;
  put({0, 0, image_->width, image_->height});
  if (transport_ == ImageTransport::SharedMemory) XSync(hack_.display, False);
}

void WindowImage::show(const savers::RasterCanvas& canvas) {
  if (!image_) return;
  const savers::Rect frame{0, 0, std::min(canvas.width(), image_->width), std::min(canvas.height(), image_->height)};
  convert(canvas, frame);
  put(frame);
  // The next frame writes the shared image again: the server must have read it by then.
  if (transport_ == ImageTransport::SharedMemory) XSync(hack_.display, False);
}

void WindowImage::showChanged(const savers::RasterCanvas& canvas, const savers::ChangedAreas& changed) {
  if (!image_) return;
  const savers::Rect frame{0, 0, std::min(canvas.width(), image_->width), std::min(canvas.height(), image_->height)};
  switch (areas_.plan(changed, frame.right, frame.bottom)) {
    case SendWhat::Nothing:
      return;
    case SendWhat::Whole:
      show(canvas);
      return;
    case SendWhat::Areas:
      break;
  }
  // The image holds the last frame converted, so converting the noted areas makes it this
  // frame's; the rectangles sent cover them and, beyond them, what has not changed.
  for (const savers::Rect& area : changed.rects()) {
    const savers::Rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, frame.right),
                               std::min(area.bottom, frame.bottom)};
    if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
      prefetchRows(canvas, clipped);
      convert(canvas, clipped);
    }
  }
  // A request costs the server far more than the pixels of a small rectangle: with shared
  // memory, one request sends them all, the rectangles being its clip.
  const bool fitsClip = frame.right <= SHRT_MAX && frame.bottom <= SHRT_MAX;
  if (transport_ == ImageTransport::SharedMemory && fitsClip) {
    putClipped(areas_.rects());
  } else {
    for (const savers::Rect& area : areas_.rects()) put(area);
  }
  if (transport_ == ImageTransport::SharedMemory) XSync(hack_.display, False);
}

}  // namespace savers::x11
