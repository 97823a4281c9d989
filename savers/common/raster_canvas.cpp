// The memory canvas's drawing calls with GDI's pixel rules (its copies: raster_canvas_copies.cpp).
#include "raster_canvas.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace savers {
namespace {

// GDI on NT keeps device coordinates within 27 bits; a line reaching beyond that is not
// drawn there either. Keeping to it also keeps the integer arithmetic below from overflowing.
constexpr int CoordinateLimit = 1 << 27;

// -CoordinateLimit <= v <= CoordinateLimit, in one unsigned comparison per coordinate.
bool withinLimits(Point p) {
  constexpr auto span = 2u * static_cast<std::uint32_t>(CoordinateLimit);
  return static_cast<std::uint32_t>(p.x) + static_cast<std::uint32_t>(CoordinateLimit) <= span &&
         static_cast<std::uint32_t>(p.y) + static_cast<std::uint32_t>(CoordinateLimit) <= span;
}

// GDI rasterises a wide pen's round end as an ellipse, whose rim does not follow one circle
// rule: up to width 12 a pixel belongs to the dot when its doubled distance from the centre,
// squared, is below this limit (the smallest such distance GDI leaves out); wider dots use the
// circle of radius sqrt(w * w - w / 2) / 2, which gives GDI's dots for every width up to 12
// except 11.
constexpr double DotLimits[] = {0, 0, 10, 8, 18, 32, 34, 52, 74, 80, 98, 128, 146};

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

Colour RasterCanvas::pixel(int x, int y) const {
  assert(contains(x, y) && "RasterCanvas::pixel outside the canvas");
  if (!contains(x, y)) return Black;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void RasterCanvas::fillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                               Colour colour) {
  const auto clamp = [](std::int64_t v, int size) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, size)); };
  const int firstColumn = clamp(left, width_);
  const int endColumn = std::max(firstColumn, clamp(right, width_));
  const int firstRow = clamp(top, height_);
  const int endRow = clamp(bottom, height_);
  if (firstColumn == endColumn || firstRow >= endRow) return;
  if (watched_) drawn({firstColumn, firstRow, endColumn, endRow});
  static_assert(sizeof(Colour) == 3, "pixels are packed three-byte colours");
  // A three-byte colour does not fill in wide stores; one row filled by doubling copies,
  // then copied to the others, runs at the speed of memset and memcpy.
  const auto count = static_cast<std::size_t>(endColumn - firstColumn);
  const auto stride = static_cast<std::size_t>(width_);
  Colour* const first = pixels_.data() + static_cast<std::size_t>(firstRow) * stride + firstColumn;
  if (colour.r == colour.g && colour.g == colour.b) {
    for (int y = firstRow; y < endRow; ++y) {
      std::memset(static_cast<void*>(first + static_cast<std::size_t>(y - firstRow) * stride), colour.r,
                  count * sizeof(Colour));
    }
    return;
  }
  first[0] = colour;
  for (std::size_t done = 1; done < count;) {
    const std::size_t more = std::min(done, count - done);
    std::memcpy(static_cast<void*>(first + done), first, more * sizeof(Colour));
    done += more;
  }
  for (int y = firstRow + 1; y < endRow; ++y) {
    std::memcpy(static_cast<void*>(first + static_cast<std::size_t>(y - firstRow) * stride), first,
                count * sizeof(Colour));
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

void RasterCanvas::anyLine(Point from, Point to, const Pen& pen) {
  if (pen.width <= 1) {
    thinLine(from, to, pen.colour);
  } else {
    wideLine(from, to, pen);
  }
}

// Steps along the longer axis from the start up to, not including, the end; the other
// coordinate is the exact one rounded, halves toward smaller values (as GDI does in every
// direction). Only the steps that land on the canvas are visited, so a long line far off the
// canvas costs nothing.
void RasterCanvas::thinLine(Point from, Point to, Colour colour) {
  if (!withinLimits(from) || !withinLimits(to)) return;
  const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
  const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;
  if (watched_) drawnSpan(from, to);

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
  if (first > last) return;
  // minor(i) = minorStart - floor((steps - 2 * i * minorDelta) / (2 * steps)), kept as a
  // quotient and a remainder in 0 .. 2 * steps - 1 that each step corrects by at most one
  // (|minorDelta| <= steps): the same pixels without a division per pixel.
  const std::int64_t denominator = 2 * steps;
  const std::int64_t stepChange = 2 * minorDelta;
  std::int64_t quotient = floorDivide(steps - first * stepChange, denominator);
  std::int64_t remainder = steps - first * stepChange - quotient * denominator;
  // The canvas's size and pixels in locals: a byte store could change the members as far as
  // the compiler knows, which would reload them for every pixel.
  Colour* const pixels = pixels_.data();
  const auto columns = static_cast<std::uint64_t>(width_);
  const auto rows = static_cast<std::uint64_t>(height_);
  const std::int64_t minorSize = xMajor ? height_ : width_;
  const std::int64_t minorEnd = minorStart + minorDelta;
  if (0 <= std::min(minorStart, minorEnd) && std::max(minorStart, minorEnd) < minorSize) {
    // Every exact minor coordinate lies between the two ends, and so does its rounding:
    // no pixel of the line leaves the canvas, so the pixels are visited by their index,
    // which moves by one pixel (or row) along the line and one row (or pixel) across it.
    const auto stride = static_cast<std::int64_t>(columns);
    const std::int64_t majorStep = xMajor ? majorDirection : majorDirection * stride;
    const std::int64_t minorStep = xMajor ? stride : 1;
    const std::int64_t major = majorStart + majorDirection * first;
    const std::int64_t minor = minorStart - quotient;
    std::int64_t at = xMajor ? minor * stride + major : major * stride + minor;
    for (std::int64_t i = first; i <= last; ++i) {
      pixels[at] = colour;
      at += majorStep;
      remainder -= stepChange;
      if (remainder < 0) {
        remainder += denominator;
        at += minorStep;
      } else if (remainder >= denominator) {
        remainder -= denominator;
        at -= minorStep;
      }
    }
    return;
  }
  const auto plot = [pixels, columns, rows, colour](std::int64_t x, std::int64_t y) {
    const auto column = static_cast<std::uint64_t>(x);  // negative ones wrap and fail the test
    const auto row = static_cast<std::uint64_t>(y);
    if (column < columns && row < rows) pixels[row * columns + column] = colour;
  };
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = majorStart + majorDirection * i;
    const std::int64_t minor = minorStart - quotient;
    if (xMajor) {
      plot(major, minor);
    } else {
      plot(minor, major);
    }
    remainder -= stepChange;
    if (remainder < 0) {
      remainder += denominator;
      --quotient;
    } else if (remainder >= denominator) {
      remainder -= denominator;
      ++quotient;
    }
  }
}

// A wide pen paints a round dot at each end and a band between them, as GDI does: the dot is
// w pixels across, centred on the pixel for an odd width and on its top-left corner for an even
// one (2 x 2, a plus for 3, 4 x 4 less the corners, ...). A horizontal or vertical band is w
// rows (columns) from the start up to, not including, the end; a slanted one is a parallelogram
// whose corners are the end points moved across the line by the two rounded halves of the width.
void RasterCanvas::wideLine(Point from, Point to, const Pen& pen) {
  if (!withinLimits(from) || !withinLimits(to)) return;
  const std::int64_t width = std::min(pen.width, CoordinateLimit);
  roundDot(from, width, pen.colour);
  roundDot(to, width, pen.colour);

  const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
  const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
  if (dx == 0 && dy == 0) return;
  if (dy == 0) {
    const std::int64_t top = from.y - width / 2;
    fillClipped(std::min(from.x, to.x), top, std::max(from.x, to.x), top + width, pen.colour);
    return;
  }
  if (dx == 0) {
    const std::int64_t left = from.x - width / 2;
    fillClipped(left, std::min(from.y, to.y), left + width, std::max(from.y, to.y), pen.colour);
    return;
  }

  const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const double acrossX = static_cast<double>(width) * static_cast<double>(std::llabs(dy)) / length;
  const double acrossY = static_cast<double>(width) * static_cast<double>(std::llabs(dx)) / length;
  const auto round = [](double v) { return static_cast<std::int64_t>(std::floor(v + 0.5)); };
  // Offsets toward the left of the direction of travel (-dy, dx) and toward its right.
  const std::int64_t signX = dy > 0 ? -1 : 1;
  const std::int64_t signY = dx > 0 ? 1 : -1;
  // Going down, the narrower half lies to the left; going up, to the right.
  const std::int64_t narrowX = round(acrossX / 2), narrowY = round(acrossY / 2);
  const std::int64_t wideX = round((acrossX + 1) / 2), wideY = round((acrossY + 1) / 2);
  const std::int64_t leftX = signX * (dy > 0 ? narrowX : wideX), leftY = signY * (dy > 0 ? narrowY : wideY);
  const std::int64_t rightX = signX * (dy > 0 ? wideX : narrowX), rightY = signY * (dy > 0 ? wideY : narrowY);
  const std::int64_t corners[4][2] = {
      {from.x + leftX, from.y + leftY},
      {from.x - rightX, from.y - rightY},
      {to.x - rightX, to.y - rightY},
      {to.x + leftX, to.y + leftY},
  };
  fillParallelogram(corners, pen.colour);
}

void RasterCanvas::roundDot(Point centre, std::int64_t width, Colour colour) {
  const std::int64_t reach = width / 2 + 1;
  const std::int64_t left = std::max<std::int64_t>(centre.x - reach, 0);
  const std::int64_t right = std::min<std::int64_t>(centre.x + reach, width_ - 1);
  const std::int64_t top = std::max<std::int64_t>(centre.y - reach, 0);
  const std::int64_t bottom = std::min<std::int64_t>(centre.y + reach, height_ - 1);
  // Doubled coordinates keep the half-pixel offset of even widths whole.
  const double offset = (width % 2 == 0) ? 1.0 : 0.0;
  const double w = static_cast<double>(width);
  const double limit = width < static_cast<std::int64_t>(std::size(DotLimits)) ? DotLimits[width] : w * w - w / 2;
  // The rounded sum grows with the distance across, so a row's pixels in the dot are one run:
  // the test runs inward from each end to the run's ends, and the run is stored as one.
  const auto inside = [&](std::int64_t x, double py) {
    const double px = 2.0 * static_cast<double>(x - centre.x) + offset;
    return px * px + py * py < limit;
  };
  Rect written{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (std::int64_t y = top; y <= bottom; ++y) {
    const double py = 2.0 * static_cast<double>(y - centre.y) + offset;
    std::int64_t first = left;
    while (first <= right && !inside(first, py)) ++first;
    if (first > right) continue;
    std::int64_t last = right;
    while (!inside(last, py)) --last;
    Colour* const row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    std::fill(row + first, row + last + 1, colour);
    written = {std::min(written.left, static_cast<int>(first)), std::min(written.top, static_cast<int>(y)),
               std::max(written.right, static_cast<int>(last) + 1), static_cast<int>(y) + 1};
  }
  if (watched_ && written.left < written.right) drawn(written);
}

// Fills a convex four-cornered polygon by scan lines through the pixels' top-left corners: a
// row y takes the edges with y0 <= y < y1, and the pixels from the left crossing (rounded up)
// up to, not including, the right one (rounded up).
void RasterCanvas::fillParallelogram(const std::int64_t (&corners)[4][2], Colour colour) {
  std::int64_t top = corners[0][1], bottom = corners[0][1];
  for (const auto& corner : corners) {
    top = std::min(top, corner[1]);
    bottom = std::max(bottom, corner[1]);
  }
  top = std::max<std::int64_t>(top, 0);
  bottom = std::min<std::int64_t>(bottom, height_);
  for (std::int64_t y = top; y < bottom; ++y) {
    std::int64_t leftmost = 0, rightmost = 0;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
      std::int64_t x0 = corners[i][0], y0 = corners[i][1];
      std::int64_t x1 = corners[(i + 1) % 4][0], y1 = corners[(i + 1) % 4][1];
      if (y0 == y1) continue;
      if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
      }
      if (y < y0 || y >= y1) continue;
      // ceil(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
      const std::int64_t crossing = x0 - floorDivide(-(y - y0) * (x1 - x0), y1 - y0);
      leftmost = count == 0 ? crossing : std::min(leftmost, crossing);
      rightmost = count == 0 ? crossing : std::max(rightmost, crossing);
      ++count;
    }
    if (count < 2) continue;
    fillClipped(leftmost, y, rightmost, y + 1, colour);
  }
}

void RasterCanvas::drawnSpan(Point from, Point to) {
  const int left = std::max(std::min(from.x, to.x), 0);
  const int top = std::max(std::min(from.y, to.y), 0);
  // The far ends are at most the canvas's size, so one more cannot overflow.
  const int right = std::min(std::max(from.x, to.x), width_ - 1) + 1;
  const int bottom = std::min(std::max(from.y, to.y), height_ - 1) + 1;
  drawn({left, top, right, bottom});
}

}  // namespace savers
