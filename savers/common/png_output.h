#pragma once

#include "savers/common/raster_canvas.h"

#include <string>

namespace savers {

// Writes the canvas as an 8-bit RGB PNG file. Returns false (and leaves no promise about the
// file) when it cannot be written.
bool writePng(const RasterCanvas& canvas, const std::string& path);

}  // namespace savers
