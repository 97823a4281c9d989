#pragma once
// Where drawing has changed a canvas: a list of rectangles that together cover every pixel
// written since the list was cleared (they may cover more, and overlap). A scene that draws a
// few thousand small things over a still picture copies only these areas, instead of whole
// frames that are mostly the picture again.

#include "canvas.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace savers {

class ChangedAreas {
 public:
  // Notes `area` (edges as in Rect; an empty area notes nothing). Drawing runs in short
  // strokes close together, so an area that touches or overlaps the one noted just before
  // is merged into it: a star's four lines become one rectangle.
  void note(const Rect& area) {
    if (whole_ || area.right <= area.left || area.bottom <= area.top) return;
    if (!rects_.empty()) {
      Rect& last = rects_.back();
      if (area.left <= last.right && last.left <= area.right && area.top <= last.bottom && last.top <= area.bottom) {
        const Rect merged{std::min(area.left, last.left), std::min(area.top, last.top),
                          std::max(area.right, last.right), std::max(area.bottom, last.bottom)};
        covered_ += Size(merged) - Size(last);
        rows_ += merged.height() - last.height();
        last = merged;
        checkCost();
        return;
      }
    }
    if (rects_.size() >= Limit) {
      whole_ = true;
      return;
    }
    rects_.push_back(area);
    covered_ += Size(area);
    rows_ += area.height();
    checkCost();
  }
  // Everything may have changed.
  void noteWhole() { whole_ = true; }
  // Adds every area of `other`.
  void noteAll(const ChangedAreas& other) {
    if (other.whole_) whole_ = true;
    if (whole_) return;
    for (const Rect& area : other.rects_) note(area);
  }

  bool whole() const { return whole_; }
  std::span<const Rect> rects() const { return rects_; }
  // The sum of the rectangles' sizes, overlaps counted twice: what copying them costs.
  std::int64_t coveredPixels() const { return covered_; }
  // The sum of the rectangles' heights: how many separate rows copying them takes.
  std::int64_t coveredRows() const { return rows_; }

  // Empty again, keeping the memory for the next frame.
  void clear() {
    rects_.clear();
    covered_ = 0;
    rows_ = 0;
    whole_ = false;
  }

  // Once copying the areas would cost more than copying `pixels` pixels in one piece (see
  // copyCost), the list stands for the whole canvas and stops growing.
  void limitCost(std::int64_t pixels) { costLimit_ = pixels; }
  // What copying the areas row by row costs, in pixels of one copy of the whole canvas: each
  // short row costs a cache miss or two, about what a whole copy spends on 128 pixels, and
  // its pixels about twice what the whole copy spends on each (measured with the winter
  // scene's frame benchmarks at 1920 x 1080: with 32 a row, ten thousand stars were copied
  // piecewise and their frame took half as long again as with whole copies).
  std::int64_t copyCost() const { return rows_ * 128 + covered_ * 2; }
  // Whether copying the areas row by row is cheaper than one copy of a canvas of `pixels`.
  bool cheaperThanWhole(std::int64_t pixels) const { return !whole_ && copyCost() <= pixels; }

 private:
  void checkCost() {
    if (copyCost() > costLimit_) whole_ = true;
  }

  // Past this many rectangles the list stands for the whole canvas: a frame that scatters
  // more is copied whole anyway.
  static constexpr std::size_t Limit = std::size_t{1} << 16;

  static std::int64_t Size(const Rect& area) {
    return static_cast<std::int64_t>(area.right - area.left) * (area.bottom - area.top);
  }

  std::vector<Rect> rects_;
  std::int64_t covered_ = 0;
  std::int64_t rows_ = 0;
  std::int64_t costLimit_ = INT64_MAX;
  bool whole_ = false;
};

}  // namespace savers
