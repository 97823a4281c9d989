/*
 * Encodes a packed RGB buffer as a PNG through libpng, one row at a time, after checking that the
 * buffer is big enough.
 */
#include "tools/corvane_render/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace corvane_render {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  // Widening before multiplying keeps the product out of int range limits. An 800 x 600 picture
  // needs 1,440,000 bytes; a longer buffer passes and its excess is ignored.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports later errors by jumping back to this setjmp, which then returns non-zero, so
  // the same branch frees the structs for both cases.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace corvane_render
