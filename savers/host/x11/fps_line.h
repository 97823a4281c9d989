#pragma once
// The --fps line: frames counted over each second, drawn in the window's top left corner after
// every frame.
#include <cstdint>

#include "hack_window.h"

namespace savers::x11 {

class FpsLine {
 public:
  explicit FpsLine(const HackWindow& hack);
  ~FpsLine();
  FpsLine(const FpsLine&) = delete;
  FpsLine& operator=(const FpsLine&) = delete;

  // Counts a frame that ended at `nowMicroseconds` and draws the line.
  void frameShown(std::int64_t nowMicroseconds);

 private:
  const HackWindow& hack_;
  GC gc_ = nullptr;
  XFontStruct* font_ = nullptr;
  std::int64_t periodStart_ = -1;
  int frames_ = 0;
  double rate_ = 0.0;
};

}  // namespace savers::x11
