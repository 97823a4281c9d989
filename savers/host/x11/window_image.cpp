#include "window_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace savers::x11 {
namespace {

// The position of a mask's lowest bit, for 8-bit channels of a TrueColor visual.
int ShiftOf(unsigned long mask) { return mask ? std::countr_zero(mask) : 0; }

}  // namespace

WindowImage::WindowImage(const HackWindow& hack, int width, int height) : hack_(hack) {
    gc_ = XCreateGC(hack.display, hack.window, 0, nullptr);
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
    XFreeGC(hack_.display, gc_);
}

bool WindowImage::makeShared(int width, int height) {
    if (!XShmQueryExtension(hack_.display)) return false;
    XImage* image = XShmCreateImage(hack_.display, hack_.visual, static_cast<unsigned>(hack_.depth), ZPixmap,
                                    nullptr, &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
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
    XImage* image = XCreateImage(hack_.display, hack_.visual, static_cast<unsigned>(hack_.depth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), pad, 0);
    if (!image) return false;
    image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                                 static_cast<std::size_t>(height)));
    if (!image->data) {
        XDestroyImage(image);
        return false;
    }
    image_ = image;
    transport_ = ImageTransport::PutImage;
    return true;
}

void WindowImage::convert(const savers::RasterCanvas& canvas) {
    const int width = std::min(canvas.width(), image_->width);
    const int height = std::min(canvas.height(), image_->height);
    const savers::RasterCanvas::Pixels& pixels = canvas.pixels();
    const bool fast = image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst;
    for (int y = 0; y < height; ++y) {
        const savers::Colour* from = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width());
        char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
        if (fast) {
            auto* to = reinterpret_cast<std::uint32_t*>(row);
            for (int x = 0; x < width; ++x) {
                to[x] = static_cast<std::uint32_t>(from[x].r) << redShift_ |
                        static_cast<std::uint32_t>(from[x].g) << greenShift_ |
                        static_cast<std::uint32_t>(from[x].b) << blueShift_;
            }
        } else {
            for (int x = 0; x < width; ++x) {
                XPutPixel(image_, x, y,
                          static_cast<unsigned long>(from[x].r) << redShift_ |
                              static_cast<unsigned long>(from[x].g) << greenShift_ |
                              static_cast<unsigned long>(from[x].b) << blueShift_);
            }
        }
    }
}

void WindowImage::show(const savers::RasterCanvas& canvas) {
    if (!image_) return;
    convert(canvas);
    const unsigned width = static_cast<unsigned>(std::min(canvas.width(), image_->width));
    const unsigned height = static_cast<unsigned>(std::min(canvas.height(), image_->height));
    if (transport_ == ImageTransport::SharedMemory) {
        XShmPutImage(hack_.display, hack_.window, gc_, image_, 0, 0, 0, 0, width, height, False);
        XSync(hack_.display, False);
    } else {
        XPutImage(hack_.display, hack_.window, gc_, image_, 0, 0, 0, 0, width, height);
    }
}

}  // namespace savers::x11
