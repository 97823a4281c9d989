#pragma once
// The full-screen saver closes once the mouse is more than three pixels, in a straight
// line, from the first position it saw. The first position is kept for good, so slow
// creeping also closes the window once it adds up to more than three pixels.
namespace corvane {

class FirstMousePosition {
 public:
  // A mouse move to the client position (x, y): true when it is too far from the first.
  bool movedTooFar(int x, int y);

 private:
  // (-1, -1) means nothing seen yet.
  int firstX_ = -1;
  int firstY_ = -1;
};

}  // namespace corvane
