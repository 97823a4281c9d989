#include "savers/common/raster_canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>

namespace savers {
namespace {

// GDI on NT keeps device coordinates within 27 bits; a line reaching beyond that is not
// drawn there either. Keeping to it also keeps the integer arithmetic below from overflowing.
constexpr int CoordinateLimit = 1 << 27;

bool withinLimits(Point p) {
    return std::llabs(p.x) <= CoordinateLimit && std::llabs(p.y) <= CoordinateLimit;
}

// floor(numerator / denominator) for a positive denominator.
std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    return quotient;
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Black) {}

void RasterCanvas::setPixel(int x, int y, Colour colour) {
    if (!contains(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

Colour RasterCanvas::pixel(int x, int y) const {
    assert(contains(x, y) && "RasterCanvas::pixel outside the canvas");
    if (!contains(x, y)) return Black;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void RasterCanvas::fillClipped(int left, int top, int right, int bottom, Colour colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    for (int y = top; y < bottom; ++y) {
        auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + left, row + std::max(left, right), colour);
    }
}

void RasterCanvas::fillRect(const Rect& area, Colour colour) {
    fillClipped(area.left, area.top, area.right, area.bottom, colour);
}

void RasterCanvas::rectangle(const Rect& area, const Pen& pen, Colour brush) {
    const int left = std::min(area.left, area.right);
    const int right = std::max(area.left, area.right);
    const int top = std::min(area.top, area.bottom);
    const int bottom = std::max(area.top, area.bottom);
    if (right == left || bottom == top) return;

    fillClipped(left + 1, top + 1, right - 1, bottom - 1, brush);
    if (pen.width <= 1) {
        fillClipped(left, top, right, top + 1, pen.colour);
        fillClipped(left, bottom - 1, right, bottom, pen.colour);
        fillClipped(left, top, left + 1, bottom, pen.colour);
        fillClipped(right - 1, top, right, bottom, pen.colour);
        return;
    }
    // A wide frame is centred on the one-pixel frame, with round corners.
    const Point corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    for (int i = 0; i < 4; ++i) wideLine(corners[i], corners[(i + 1) % 4], pen);
}

void RasterCanvas::moveTo(Point to) { current_ = to; }

void RasterCanvas::lineTo(Point to, const Pen& pen) {
    const Point from = current_;
    current_ = to;
    if (pen.width <= 1) {
        thinLine(from, to, pen.colour);
    } else {
        wideLine(from, to, pen);
    }
}

// Steps along the longer axis from the start up to, not including, the end; the other
// coordinate is the exact one rounded, halves toward larger values. Only the steps that land
// on the canvas are visited, so a long line far off the canvas costs nothing.
void RasterCanvas::thinLine(Point from, Point to, Colour colour) {
    if (!withinLimits(from) || !withinLimits(to)) return;
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0) return;

    const std::int64_t majorStart = xMajor ? from.x : from.y;
    const std::int64_t majorDirection = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStart = xMajor ? from.y : from.x;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t majorSize = xMajor ? width_ : height_;

    // Steps i with 0 <= majorStart + direction * i < majorSize.
    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    if (majorDirection > 0) {
        first = std::max<std::int64_t>(first, -majorStart);
        last = std::min<std::int64_t>(last, majorSize - 1 - majorStart);
    } else {
        first = std::max<std::int64_t>(first, majorStart - (majorSize - 1));
        last = std::min<std::int64_t>(last, majorStart);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = majorStart + majorDirection * i;
        const std::int64_t minor = minorStart + floorDivide(2 * i * minorDelta + steps, 2 * steps);
        if (xMajor) {
            setPixel(static_cast<int>(major), static_cast<int>(minor), colour);
        } else {
            setPixel(static_cast<int>(minor), static_cast<int>(major), colour);
        }
    }
}

// Every pixel whose centre lies within width / 2 of the segment. An odd width is centred on
// the pixel centres of the end points and an even one on their top-left corners, so a dot of
// width w is w pixels across with its corners rounded off: 2 x 2, 3 x 3, then 4 x 4 less the
// four corner pixels.
void RasterCanvas::wideLine(Point from, Point to, const Pen& pen) {
    if (!withinLimits(from) || !withinLimits(to)) return;
    const std::int64_t reach = std::min(pen.width, CoordinateLimit) / 2 + 1;
    const int left = static_cast<int>(std::max<std::int64_t>(std::min(from.x, to.x) - reach, 0));
    const int right = static_cast<int>(std::min<std::int64_t>(std::max(from.x, to.x) + reach, width_ - 1));
    const int top = static_cast<int>(std::max<std::int64_t>(std::min(from.y, to.y) - reach, 0));
    const int bottom = static_cast<int>(std::min<std::int64_t>(std::max(from.y, to.y) + reach, height_ - 1));
    if (left > right || top > bottom) return;

    // Doubled coordinates keep the half-pixel offsets whole.
    const double offset = (pen.width % 2 == 0) ? 1.0 : 0.0;
    const double ax = 2.0 * from.x, ay = 2.0 * from.y;
    const double bx = 2.0 * to.x, by = 2.0 * to.y;
    const double abx = bx - ax, aby = by - ay;
    const double lengthSquared = abx * abx + aby * aby;
    const double radiusSquared = static_cast<double>(pen.width) * pen.width;

    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double px = 2.0 * x + offset - ax;
            const double py = 2.0 * y + offset - ay;
            const double along = px * abx + py * aby;
            double distanceSquared;
            if (along <= 0 || lengthSquared == 0) {
                distanceSquared = px * px + py * py;
            } else if (along >= lengthSquared) {
                const double qx = px - abx, qy = py - aby;
                distanceSquared = qx * qx + qy * qy;
            } else {
                const double cross = px * aby - py * abx;
                distanceSquared = cross * cross / lengthSquared;
            }
            if (distanceSquared <= radiusSquared) setPixel(x, y, pen.colour);
        }
    }
}

void RasterCanvas::copyFrom(const Canvas& source) {
    const auto* raster = dynamic_cast<const RasterCanvas*>(&source);
    assert(raster && "RasterCanvas::copyFrom needs another RasterCanvas");
    if (!raster || raster == this) return;
    const int columns = std::min(width_, raster->width_);
    const int rows = std::min(height_, raster->height_);
    for (int y = 0; y < rows; ++y) {
        auto from = raster->pixels_.begin() + static_cast<std::ptrdiff_t>(y) * raster->width_;
        std::copy(from, from + columns, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
    }
}

}  // namespace savers
