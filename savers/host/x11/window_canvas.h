#pragma once
// The hack's window as the canvas a scene copies its finished frame to, as the Windows saver
// copies its back buffer to the window's device context: each copy of a memory canvas goes
// straight into the window image, converted there (only the changed areas when the caller
// knows them) and sent. A scene that draws in memory and copies only the result needs no
// second memory canvas in between, and no whole-frame copy into it.
#include "canvas.h"
#include "changed_areas.h"
#include "window_image.h"

namespace savers::x11 {

class WindowCanvas final : public savers::Canvas {
 public:
  WindowCanvas(WindowImage& image, int width, int height) : image_(image), width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }

  // A window canvas only shows memory canvases: drawing on it is a programming error.
  void setPixel(int x, int y, savers::Colour colour) override;
  void fillRect(const savers::Rect& area, savers::Colour colour) override;
  void rectangle(const savers::Rect& area, const savers::Pen& pen, savers::Colour brush) override;
  void moveTo(savers::Point to) override;
  void lineTo(savers::Point to, const savers::Pen& pen) override;

  void copyFrom(const savers::Canvas& source) override;
  void copyChangedFrom(const savers::Canvas& source, const savers::ChangedAreas& changed) override;

  // The whole window again from the image, which holds the last frame (an expose, a new size).
  void showAgain() { image_.showAgain(); }

 private:
  WindowImage& image_;
  int width_;
  int height_;
  // The canvas last copied here and its size: the image holds its picture as it was then.
  const savers::RasterCanvas* lastSource_ = nullptr;
  int lastSourceWidth_ = 0;
  int lastSourceHeight_ = 0;
};

}  // namespace savers::x11
