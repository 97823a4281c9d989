/*
 * Passes finished memory canvases on to the window image and rejects drawing calls. copyFrom sends
 * a whole frame and remembers its source and size; copyChangedFrom compares against that record to
 * decide whether the changed areas are enough.
 */
#include "window_canvas.h"

#include <cassert>

#include "raster_canvas.h"

namespace savers::x11 {

void WindowCanvas::setPixel(int, int, savers::Colour) { assert(!"a window canvas only shows memory canvases"); }
void WindowCanvas::fillRect(const savers::Rect&, savers::Colour) {
  assert(!"a window canvas only shows memory canvases");
}
void WindowCanvas::rectangle(const savers::Rect&, const savers::Pen&, savers::Colour) {
  assert(!"a window canvas only shows memory canvases");
}
void WindowCanvas::moveTo(savers::Point) { assert(!"a window canvas only shows memory canvases"); }
void WindowCanvas::lineTo(savers::Point, const savers::Pen&) {
  assert(!"a window canvas only shows memory canvases");
}

void WindowCanvas::copyFrom(const savers::Canvas& source) {
  const savers::RasterCanvas* raster = source.memoryCanvas();
  assert(raster && "a window canvas shows memory canvases only");
  // With asserts compiled out, this keeps a null pointer from being used.
  if (!raster) return;
  image_.show(*raster);
  lastSource_ = raster;
  lastSourceWidth_ = raster->width();
  lastSourceHeight_ = raster->height();
}

void WindowCanvas::copyChangedFrom(const savers::Canvas& source, const savers::ChangedAreas& changed) {
  const savers::RasterCanvas* raster = source.memoryCanvas();
  // For another canvas or size, the image's unchanged parts would belong to a different picture,
  // so the whole frame goes; the first call also lands here.
  if (!raster || raster != lastSource_ || raster->width() != lastSourceWidth_ ||
      raster->height() != lastSourceHeight_) {
    copyFrom(source);
    return;
  }
  image_.showChanged(*raster, changed);
}

}  // namespace savers::x11
