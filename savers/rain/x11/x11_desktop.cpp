#include "savers/rain/x11/x11_desktop.h"

#include <X11/Xutil.h>

#include <bit>

#include "savers/common/raster_canvas.h"

namespace rain::x11 {
namespace {

// One 8-bit channel of a pixel under a TrueColor mask.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long top = mask >> std::countr_zero(mask);
    return static_cast<std::uint8_t>(top == 255 ? value : value * 255 / top);
}

}  // namespace

std::unique_ptr<savers::Canvas> X11Desktop::capture() {
    const int width = hack_.width;
    const int height = hack_.height;
    auto picture = std::make_unique<savers::RasterCanvas>(width, height);
    if (picture_ == DesktopPicture::WindowContents && hack_.visual->c_class == TrueColor) {
        XImage* image = nullptr;
        savers::x11::WithoutXErrors(hack_.display, [&] {
            image = XGetImage(hack_.display, hack_.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
        });
        if (image) {
            const Visual& visual = *hack_.visual;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    picture->setPixel(x, y, {Channel(pixel, visual.red_mask), Channel(pixel, visual.green_mask),
                                             Channel(pixel, visual.blue_mask)});
                }
            }
            XDestroyImage(image);
            return picture;
        }
    }
    picture->fillRect({0, 0, width, height}, PlainDesktopColour);
    return picture;
}

}  // namespace rain::x11
