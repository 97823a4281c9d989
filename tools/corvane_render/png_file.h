#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace corvane_render {

// Writes 8-bit RGB rows, top row first. False when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace corvane_render
