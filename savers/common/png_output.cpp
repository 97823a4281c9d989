#include "savers/common/png_output.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace savers {

bool writePng(const RasterCanvas& canvas, const std::string& path) {
    if (canvas.width() == 0 || canvas.height() == 0) return false;

    std::vector<png_byte> rgb;
    rgb.reserve(canvas.pixels().size() * 3);
    for (Colour c : canvas.pixels()) {
        rgb.push_back(c.r);
        rgb.push_back(c.g);
        rgb.push_back(c.b);
    }

    // The simplified interface reports errors through its return value instead of longjmp,
    // which would skip the destructors here.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width());
    image.height = static_cast<png_uint_32>(canvas.height());
    image.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace savers
