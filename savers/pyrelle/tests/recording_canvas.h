#pragma once
// A canvas that remembers every call, in order, so a test can say exactly what was drawn.
#include <vector>

#include "savers/common/canvas.h"

namespace pyrelle::testing {

struct PixelCall {
  int x = 0;
  int y = 0;
  savers::Colour colour;
  friend bool operator==(const PixelCall&, const PixelCall&) = default;
};

struct FillCall {
  savers::Rect area;
  savers::Colour colour;
  friend bool operator==(const FillCall&, const FillCall&) = default;
};

class RecordingCanvas : public savers::Canvas {
public:
  void setPixel(int x, int y, savers::Colour colour) override {
    pixels.push_back({x, y, colour});
    ++calls;
  }
  void fillRect(const savers::Rect& area, savers::Colour colour) override {
    fills.push_back({area, colour});
    ++calls;
  }
  void clear() {
    pixels.clear();
    fills.clear();
  }

  std::vector<PixelCall> pixels;
  std::vector<FillCall> fills;
  long calls = 0;
};

}  // namespace pyrelle::testing
