/*
 * Counts shown frames and dumps the canvas for tests, with an empty path_ as the off switch that
 * makes both calls return at once.
 */
#include "canvas_check.h"

#include <cstdio>
#include <cstdlib>

namespace savers::x11 {

CanvasCheck::CanvasCheck() {
  if (const char* path = std::getenv("SAVER_CANVAS_CHECK")) path_ = path;
}

void CanvasCheck::frameShown() {
  if (path_.empty()) return;
  ++frames_;
  if (frames_ % 50 == 0) {
    std::printf("frames %lld\n", static_cast<long long>(frames_));
    // Standard output to a pipe is buffered in blocks, so without the flush a waiting test would
    // see the count late.
    std::fflush(stdout);
  }
}

void CanvasCheck::write(const savers::RasterCanvas& canvas) const {
  if (path_.empty()) return;
  // Written beside and renamed, so a reader never sees half a file.
  const std::string partial = path_ + ".part";
  FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "P6\n%d %d\n255\n", canvas.width(), canvas.height());
  static_assert(sizeof(savers::Colour) == 3, "a canvas row is its RGB bytes");
  std::fwrite(canvas.pixels().data(), sizeof(savers::Colour), canvas.pixels().size(), file);
  const bool written = std::fclose(file) == 0;
  // After a failed close the previous file at path_ stays as it was.
  if (written) std::rename(partial.c_str(), path_.c_str());
  std::printf("frames %lld in all\n", static_cast<long long>(frames_));
  std::fflush(stdout);
}

}  // namespace savers::x11
