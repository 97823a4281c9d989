#pragma once
// For the tests that compare what a window shows with the memory canvas behind it. When the
// environment names a file in SAVER_CANVAS_CHECK, the program says on standard output how many
// frames it has shown (every 50th), and writes the canvas to that file (binary PPM) when its
// frame loop has ended, so the window then holds the canvas's last frame.
#include <cstdint>
#include <string>

#include "raster_canvas.h"

namespace savers::x11 {

class CanvasCheck {
 public:
  CanvasCheck();

  void frameShown();
  void write(const savers::RasterCanvas& canvas) const;

 private:
  std::string path_;
  std::int64_t frames_ = 0;
};

}  // namespace savers::x11
