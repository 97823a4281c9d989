/*
 * Works in two passes: the first clips each area to the frame and marks the cells it touches, the
 * second sweeps the bands from the top and turns marks into rectangles. Since rects_ is emptied
 * first, it holds something only when the answer is Areas.
 */
#include "areas_to_send.h"

#include <algorithm>

namespace savers::x11 {

SendWhat AreasToSend::plan(const ChangedAreas& changed, int width, int height) {
  rects_.clear();
  if (width <= 0 || height <= 0) return SendWhat::Nothing;
  // A whole frame sent is two whole passes over it, the conversion into the image and the
  // server's copy out of it; the areas' conversion is weighed against both.
  if (!changed.cheaperThanWhole(2 * static_cast<std::int64_t>(width) * height)) return SendWhat::Whole;
  // Rounded up so that a partial cell at the edge counts: a width of 100 gives 4 columns, the last
  // 4 pixels wide.
  const int columns = (width + CellWidth - 1) / CellWidth;
  const int bands = (height + CellHeight - 1) / CellHeight;
  cells_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(bands), 0);
  bool any = false;
  for (const Rect& area : changed.rects()) {
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, width);
    const int bottom = std::min(area.bottom, height);
    if (left >= right || top >= bottom) continue;
    any = true;
    const int firstColumn = left / CellWidth;
    // right is one past the last pixel: an area ending at 64 has its last pixel, 63, in column 1,
    // and without the - 1 a clean column would be marked too.
    const int lastColumn = (right - 1) / CellWidth;
    for (int band = top / CellHeight; band <= (bottom - 1) / CellHeight; ++band) {
      std::uint8_t* row = cells_.data() + static_cast<std::size_t>(band) * static_cast<std::size_t>(columns);
      std::fill(row + firstColumn, row + lastColumn + 1, std::uint8_t{1});
    }
  }
  if (!any) return SendWhat::Nothing;

  // Indices rather than pointers, because rects_ may reallocate as it grows.
  open_.clear();
  for (int band = 0; band < bands; ++band) {
    const std::uint8_t* row = cells_.data() + static_cast<std::size_t>(band) * static_cast<std::size_t>(columns);
    const int top = band * CellHeight;
    const int bottom = std::min(top + CellHeight, height);
    nextOpen_.clear();
    // Runs and open rectangles both go left to right, so this index never has to move back within
    // a band.
    std::size_t above = 0;  // the first open rectangle that may lie over this run
    for (int column = 0; column < columns;) {
      if (!row[column]) {
        ++column;
        continue;
      }
      int end = column + 1;  // one past the run's last changed cell
      // The reach moves along with end. With cells 0 and 3 marked, end is 1 and next may go up to
      // 3, so the run becomes 0 to 3; with cells 0 and 4 it stops at 3 and two runs result.
      for (int next = end; next < columns && next <= end + BridgedCells; ++next) {
        if (row[next]) end = next + 1;
      }
      const Rect run{column * CellWidth, top, std::min(end * CellWidth, width), bottom};
      while (above < open_.size() && rects_[open_[above]].left < run.left) ++above;
      if (above < open_.size() && rects_[open_[above]].left == run.left && rects_[open_[above]].right == run.right) {
        rects_[open_[above]].bottom = bottom;
        nextOpen_.push_back(open_[above]);
      } else {
        nextOpen_.push_back(rects_.size());
        rects_.push_back(run);
      }
      column = end;
    }
    // Rectangles this band did not extend drop out here, so the same columns changed again after a
    // gap start a new rectangle.
    open_.swap(nextOpen_);
  }
  return SendWhat::Areas;
}

}  // namespace savers::x11
