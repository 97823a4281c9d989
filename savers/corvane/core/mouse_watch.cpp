/*
 * Stores the first position, then compares straight-line distances in double, so an offset of (3,
 * 0) stays within the limit.
 */
#include "mouse_watch.h"

#include <cmath>

namespace corvane {

bool FirstMousePosition::movedTooFar(int x, int y) {
  if (firstX_ == -1 && firstY_ == -1) {
    firstX_ = x;
    firstY_ = y;
    return false;
  }
  const double dx = static_cast<double>(x) - firstX_;
  const double dy = static_cast<double>(y) - firstY_;
  return std::sqrt(dx * dx + dy * dy) > 3.0;
}

}  // namespace corvane
