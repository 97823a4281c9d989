#pragma once

#include "raster_canvas.h"

#include <cstdint>
#include <span>
#include <string>

namespace savers {

// Writes the canvas as an 8-bit RGB PNG file. Returns false (and leaves no promise about the
// file) when it cannot be written.
bool writePng(const RasterCanvas& canvas, const std::string& path);

// Writes 8-bit R, G, B rows, top row first, as a PNG file. False when the size does not match
// the bytes or the file cannot be written.
bool writeRgbPng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace savers
