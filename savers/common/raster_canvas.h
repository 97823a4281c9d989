#pragma once

#include "savers/common/canvas.h"

#include <cstdint>
#include <vector>

namespace savers {

// A canvas in memory with the pixel rules of a GDI device context: the headless renderers and
// the tests draw on it. A new canvas is black.
class RasterCanvas final : public Canvas {
public:
    RasterCanvas(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }

    // Inline: the savers' drawing loops call it directly on a RasterCanvas for their densest work.
    void setPixel(int x, int y, Colour colour) override {
        if (!contains(x, y)) return;
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
    }
    void fillRect(const Rect& area, Colour colour) override;
    void rectangle(const Rect& area, const Pen& pen, Colour brush) override;
    void moveTo(Point to) override { current_ = to; }
    void lineTo(Point to, const Pen& pen) override;
    void copyFrom(const Canvas& source) override;

    // One unsigned comparison per axis also rejects negative coordinates.
    bool contains(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }
    // The pixel at (x, y), which must lie on the canvas.
    Colour pixel(int x, int y) const;
    Point currentPoint() const { return current_; }

    // Rows from the top, each `width()` pixels.
    const std::vector<Colour>& pixels() const { return pixels_; }
    // The same pixels to write, for drawing loops that store them directly (setPixel's rules:
    // whatever lies outside the canvas is left out).
    Colour* data() { return pixels_.data(); }

private:
    // The part of the rectangle that lies on the canvas; its edges may lie far outside.
    void fillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, Colour colour);
    void thinLine(Point from, Point to, Colour colour);
    void wideLine(Point from, Point to, const Pen& pen);
    void roundDot(Point centre, std::int64_t width, Colour colour);
    void fillParallelogram(const std::int64_t (&corners)[4][2], Colour colour);

    int width_;
    int height_;
    std::vector<Colour> pixels_;
    Point current_;
};

}  // namespace savers
