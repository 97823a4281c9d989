/*
 * Writes a small canvas to a temporary PNG, decodes it with libpng itself and compares every
 * pixel, then checks that writePng returns false when it cannot produce a file.
 */
#include "png_output.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

TEST(PngOutput, WritesPixelsThatReadBackTheSame) {
  savers::RasterCanvas canvas(5, 3);
  canvas.setPixel(0, 0, {255, 0, 0});
  canvas.setPixel(4, 2, {1, 2, 3});
  canvas.fillRect({1, 1, 3, 2}, {10, 200, 30});

  const auto path = std::filesystem::temp_directory_path() /
                    ("png_output_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
  ASSERT_TRUE(savers::writePng(canvas, path.string()));

  png_image image;
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str()));
  ASSERT_EQ(image.width, 5u);
  ASSERT_EQ(image.height, 3u);
  // Must be set before PNG_IMAGE_SIZE, which depends on it: 5 * 3 pixels of 3 bytes give 45.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  std::filesystem::remove(path);

  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const savers::Colour expected = canvas.pixel(x, y);
      const png_byte* p = &rgb[(y * 5 + x) * 3];
      EXPECT_EQ((savers::Colour{p[0], p[1], p[2]}), expected) << x << "," << y;
    }
  }
}

TEST(PngOutput, ReportsAnUnwritablePath) {
  savers::RasterCanvas canvas(2, 2);
  EXPECT_FALSE(savers::writePng(canvas, "/nonexistent-folder/x.png"));
  // PNG allows no zero width or height, so an empty canvas must fail even where the folder is
  // writable.
  savers::RasterCanvas empty(0, 0);
  EXPECT_FALSE(savers::writePng(empty, (std::filesystem::temp_directory_path() / "empty.png").string()));
}

}  // namespace
