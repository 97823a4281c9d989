#pragma once

#include "canvas.h"
#include "changed_areas.h"
#include "pixel_allocator.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace savers {

// A canvas in memory with the pixel rules of a GDI device context: the headless renderers and
// the tests draw on it. A new canvas is black.
class RasterCanvas final : public Canvas {
 public:
  using Pixels = std::vector<Colour, PixelAllocator<Colour>>;

  RasterCanvas(int width, int height);

  int width() const override { return width_; }
  int height() const override { return height_; }
  RasterCanvas* memoryCanvas() override { return this; }
  const RasterCanvas* memoryCanvas() const override { return this; }

  // Inline: the savers' drawing loops call it directly on a RasterCanvas for their densest work.
  void setPixel(int x, int y, Colour colour) override {
    if (!contains(x, y)) return;
    if (watched_) [[unlikely]]
      drawn({x, y, x + 1, y + 1});
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
  }
  // A one-pixel line (as lineTo draws it) for callers that know both ends lie on the canvas,
  // so every pixel between does too: no clipping and no test per pixel; the current point
  // is left as it was. The rounding is thinLine's, kept as a remainder that counts down to
  // the next step across the line: it starts at `steps`, or one less when the line runs
  // toward smaller coordinates across, so that halves still round toward smaller values.
  void thinLineOnCanvas(Point from, Point to, Colour colour) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int spanX = dx < 0 ? -dx : dx;
    const int spanY = dy < 0 ? -dy : dy;
    const bool xMajor = spanX >= spanY;
    const int steps = xMajor ? spanX : spanY;
    const int across = xMajor ? dy : dx;
    const auto stride = static_cast<std::ptrdiff_t>(width_);
    const std::ptrdiff_t alongStep = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -stride : stride);
    const std::ptrdiff_t acrossStep = (xMajor ? stride : 1) * (across < 0 ? -1 : 1);
    const int change = 2 * (xMajor ? spanY : spanX);
    const int denominator = 2 * steps;
    int remainder = across < 0 ? steps - 1 : steps;
    if (watched_) [[unlikely]]
      drawnSpan(from, to);
    Colour* at = pixels_.data() + static_cast<std::ptrdiff_t>(from.y) * stride + from.x;
    if (change == 0) {  // level or upright: nothing to count
      for (int i = 0; i < steps; ++i, at += alongStep) *at = colour;
      return;
    }
    for (int i = 0; i < steps; ++i) {
      *at = colour;
      at += alongStep;  // after the last pixel this is the end point, still on the canvas
      remainder -= change;
      if (remainder < 0) {
        remainder += denominator;
        at += acrossStep;
      }
    }
  }
  void fillRect(const Rect& area, Colour colour) override;
  void rectangle(const Rect& area, const Pen& pen, Colour brush) override;
  void moveTo(Point to) override { current_ = to; }
  // Inline for the common short line with both ends on the canvas, which the savers draw by
  // the thousand per frame (rain's stars are four each); any other line goes the long way.
  void lineTo(Point to, const Pen& pen) override { line(current_, to, pen); }
  // moveTo(from) and then lineTo(to, pen). A caller drawing many short lines uses this: going
  // through the stored current point costs a stall per line where its two halves are stored
  // and at once read back as one.
  void line(Point from, Point to, const Pen& pen) {
    current_ = to;
    if (pen.width <= 1 && contains(from.x, from.y) && contains(to.x, to.y)) {
      thinLineOnCanvas(from, to, pen.colour);
    } else {
      anyLine(from, to, pen);
    }
  }
  void copyFrom(const Canvas& source) override;
  // When this canvas shows what `source` held at the last copy from it, only `changed` is copied.
  void copyChangedFrom(const Canvas& source, const ChangedAreas& changed) override;
  // The parts of `areas` that lie on both canvases, copied from `source` to the same place.
  void copyAreasFrom(const RasterCanvas& source, std::span<const Rect> areas);

  // From now on every drawing call notes where it wrote in `changes` (null: no longer):
  // setPixel, the lines, fills and rectangles, and the copies. Stores made through data()
  // are neither noted nor make the canvas forget its last copy.
  void noteChangesIn(ChangedAreas* changes) {
    changes_ = changes;
    watched_ = changes_ || lastSource_;
  }
  // Where drawing is noted now (null: nowhere), for loops that store through data() and
  // note what they wrote themselves.
  ChangedAreas* changesNoted() const { return changes_; }

  // One unsigned comparison per axis also rejects negative coordinates.
  bool contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }
  // The pixel at (x, y), which must lie on the canvas.
  Colour pixel(int x, int y) const;
  Point currentPoint() const { return current_; }

  // Rows from the top, each `width()` pixels.
  const Pixels& pixels() const { return pixels_; }
  // The same pixels to write, for drawing loops that store them directly (setPixel's rules:
  // whatever lies outside the canvas is left out).
  Colour* data() { return pixels_.data(); }

 private:
  // The part of the rectangle that lies on the canvas; its edges may lie far outside.
  void fillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, Colour colour);
  void anyLine(Point from, Point to, const Pen& pen);
  void thinLine(Point from, Point to, Colour colour);
  void wideLine(Point from, Point to, const Pen& pen);
  void roundDot(Point centre, std::int64_t width, Colour colour);
  void fillParallelogram(const std::int64_t (&corners)[4][2], Colour colour);
  // A drawing call wrote inside `area` (on the canvas): it is noted, and the canvas no longer
  // holds just the last copy.
  void drawn(const Rect& area) {
    if (changes_) changes_->note(area);
    lastSource_ = nullptr;
    watched_ = changes_ != nullptr;
  }
  // The same for the box from `from` to `to`, both ends in, as far as it lies on the canvas.
  void drawnSpan(Point from, Point to);

  int width_;
  int height_;
  Pixels pixels_;
  Point current_;
  ChangedAreas* changes_ = nullptr;
  // The canvas last copied here whole, and its size then, until anything else is drawn here:
  // copyChangedFrom copies only the changed areas when that is the source again.
  const RasterCanvas* lastSource_ = nullptr;
  int lastSourceWidth_ = 0;
  int lastSourceHeight_ = 0;
  // Whether a drawing call has to note or forget anything: one test on the drawing paths.
  bool watched_ = false;
};

}  // namespace savers
