#pragma once
// A canvas that remembers every call, in order, so a test can say exactly what was drawn.
#include <vector>

#include "canvas.h"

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

// The fireworks draw with pixels and solid fills only; any other call is counted in `others`.
class RecordingCanvas final : public savers::Canvas {
 public:
  explicit RecordingCanvas(int width = 4096, int height = 4096) : width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  void setPixel(int x, int y, savers::Colour colour) override {
    pixels.push_back({x, y, colour});
    ++calls;
  }
  void fillRect(const savers::Rect& area, savers::Colour colour) override {
    fills.push_back({area, colour});
    ++calls;
  }
  void rectangle(const savers::Rect&, const savers::Pen&, savers::Colour) override { ++others; }
  void moveTo(savers::Point) override { ++others; }
  void lineTo(savers::Point, const savers::Pen&) override { ++others; }
  void copyFrom(const savers::Canvas&) override { ++others; }

  void clear() {
    pixels.clear();
    fills.clear();
  }

  std::vector<PixelCall> pixels;
  std::vector<FillCall> fills;
  long calls = 0;
  long others = 0;

 private:
  int width_;
  int height_;
};

}  // namespace pyrelle::testing
