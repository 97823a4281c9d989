#pragma once
// What of a frame to send to the window, from the areas its drawing changed on the memory
// canvas. A frame notes thousands of small boxes (every star and flake where it was and where
// it is, every spark); a request per box would cost the X server more than their pixels do.
// So the boxes are gathered in the cells of a coarse grid, the changed cells of each band
// become runs (bridging short gaps), and a run over the same columns as the one just above it
// joins it: a few hundred rectangles that cover every changed pixel, and some more.
// Portable: no X here.
#include <cstdint>
#include <span>
#include <vector>

#include "canvas.h"
#include "changed_areas.h"

namespace savers::x11 {

enum class SendWhat { Nothing, Areas, Whole };

class AreasToSend {
 public:
  // Cells are this many pixels wide and high: a band of 8 rows keeps the requests few, and
  // 32 columns are one cache line of each of the 4-byte image's 8 rows.
  static constexpr int CellWidth = 32;
  static constexpr int CellHeight = 8;
  // Changed cells this many clean cells apart or closer are sent in one run: the pixels
  // between cost less than another request.
  static constexpr int BridgedCells = 2;

  // Plans the send of a frame of `width` x `height` pixels (the part of the canvas the window
  // shows) that changed in `changed`: nothing, rects(), or the whole frame when converting
  // the noted areas costs more than the two whole passes of a whole send (the canvas's own
  // rule for its copies, cheaperThanWhole).
  SendWhat plan(const ChangedAreas& changed, int width, int height);
  // After plan gave Areas: rectangles within the frame, none overlapping, that cover every
  // noted area.
  std::span<const Rect> rects() const { return rects_; }

 private:
  std::vector<std::uint8_t> cells_;
  std::vector<Rect> rects_;
  std::vector<std::size_t> open_;  // rects_ ending at the band just done, left to right
  std::vector<std::size_t> nextOpen_;
};

}  // namespace savers::x11
