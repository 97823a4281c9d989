#pragma once
// Shows a memory canvas in the hack's window: through a shared-memory image (MIT-SHM) when the
// server offers it, otherwise through a plain XPutImage. The segment is marked for removal as
// soon as both sides have attached it, so no ending, not even a kill, leaves it behind.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <span>
#include <vector>

#include "areas_to_send.h"
#include "changed_areas.h"
#include "hack_window.h"
#include "raster_canvas.h"

namespace savers::x11 {

enum class ImageTransport { SharedMemory, PutImage };

class WindowImage {
 public:
  WindowImage(const HackWindow& hack, int width, int height);
  ~WindowImage();
  WindowImage(const WindowImage&) = delete;
  WindowImage& operator=(const WindowImage&) = delete;

  // False when no image could be made at all (an unsupported visual): nothing is shown.
  bool usable() const { return image_ != nullptr; }
  ImageTransport transport() const { return transport_; }

  // Copies the canvas's top left into the image and puts it at the window's (0, 0); waits
  // until the server has read it, so the next frame may write the image again.
  void show(const savers::RasterCanvas& canvas);
  // The same picture for a window that shows what the last show gave it, when the canvas has
  // changed since only within `changed`: only those areas are converted, and sent as a few
  // rectangles (with shared memory in one request, the rectangles its clip), unless a whole
  // frame costs less.
  void showChanged(const savers::RasterCanvas& canvas, const savers::ChangedAreas& changed);
  // Puts the image as it stands, the last frame shown, over the whole window again (an expose,
  // a new size): nothing is converted.
  void showAgain();

 private:
  bool makeShared(int width, int height);
  bool makePlain(int width, int height);
  void convert(const savers::RasterCanvas& canvas, const savers::Rect& area);
  void prefetchRows(const savers::RasterCanvas& canvas, const savers::Rect& area) const;
  void put(const savers::Rect& area);
  void putClipped(std::span<const savers::Rect> areas);

  const HackWindow& hack_;
  GC gc_ = nullptr;
  GC clippedGc_ = nullptr;  // its clip rectangles are the areas of the last frame sent
  std::vector<XRectangle> clip_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  ImageTransport transport_ = ImageTransport::PutImage;
  int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
  AreasToSend areas_;
};

}  // namespace savers::x11
