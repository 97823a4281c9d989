#pragma once
// The scene's platform pieces in memory, for the tests and the native tools: a desktop that is
// a given picture, and back buffers on the memory canvas.

#include "rain_scene.h"
#include "raster_canvas.h"

#include <memory>

namespace rain {

class PictureDesktop final : public DesktopSource {
 public:
  // A desktop of one monitor showing `picture`; without one, no capture can be had.
  explicit PictureDesktop(std::shared_ptr<const savers::RasterCanvas> picture, savers::Rect client)
      : PictureDesktop(savers::ScreenGeometry{client, client}, std::move(picture)) {}
  // A desk of several monitors, `picture` holding the whole virtual screen.
  PictureDesktop(savers::ScreenGeometry geometry, std::shared_ptr<const savers::RasterCanvas> picture)
      : picture_(std::move(picture)), geometry_(geometry) {}

  savers::ScreenGeometry geometry() override { return geometry_; }
  std::unique_ptr<savers::Canvas> capture() override {
    if (!picture_) return nullptr;
    auto copy =
        std::make_unique<savers::RasterCanvas>(geometry_.virtualScreen.width(), geometry_.virtualScreen.height());
    copy->copyFrom(*picture_);
    return copy;
  }

 private:
  std::shared_ptr<const savers::RasterCanvas> picture_;
  savers::ScreenGeometry geometry_;
};

class RasterBackBuffers final : public BackBufferMaker {
 public:
  std::unique_ptr<savers::Canvas> make(int width, int height) override {
    return std::make_unique<savers::RasterCanvas>(width, height);
  }
};

}  // namespace rain
