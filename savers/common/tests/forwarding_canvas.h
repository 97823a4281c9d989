#pragma once
// A canvas that passes every call on to a memory canvas through the virtual calls only, as any
// canvas that is not the memory canvas itself is drawn on: the savers' direct pixel paths must
// give it the same pixels.
#include "raster_canvas.h"

namespace savers::test_support {

class ForwardingCanvas final : public Canvas {
 public:
  explicit ForwardingCanvas(RasterCanvas& target) : target_(target) {}
  int width() const override { return target_.width(); }
  int height() const override { return target_.height(); }
  void setPixel(int x, int y, Colour colour) override { target_.setPixel(x, y, colour); }
  void fillRect(const Rect& area, Colour colour) override { target_.fillRect(area, colour); }
  void rectangle(const Rect& area, const Pen& pen, Colour brush) override { target_.rectangle(area, pen, brush); }
  void moveTo(Point to) override { target_.moveTo(to); }
  void lineTo(Point to, const Pen& pen) override { target_.lineTo(to, pen); }
  void copyFrom(const Canvas& source) override { target_.copyFrom(source); }

 private:
  RasterCanvas& target_;
};

}  // namespace savers::test_support
