#pragma once
// The scene's platform pieces in memory, for the tests and the native tools: a desktop that is
// a given picture, and back buffers on the memory canvas.

#include "savers/common/raster_canvas.h"
#include "savers/rain/core/rain_scene.h"

#include <memory>

namespace rain {

class PictureDesktop final : public DesktopSource {
public:
    // A desktop showing `picture`; without one, no capture can be had.
    explicit PictureDesktop(std::shared_ptr<const savers::RasterCanvas> picture, savers::Rect client)
        : picture_(std::move(picture)), client_(client) {}

    savers::Rect clientRect() override { return client_; }
    std::unique_ptr<savers::Canvas> capture() override {
        if (!picture_) return nullptr;
        auto copy = std::make_unique<savers::RasterCanvas>(client_.width(), client_.height());
        copy->copyFrom(*picture_);
        return copy;
    }

private:
    std::shared_ptr<const savers::RasterCanvas> picture_;
    savers::Rect client_;
};

class RasterBackBuffers final : public BackBufferMaker {
public:
    std::unique_ptr<savers::Canvas> make(int width, int height) override {
        return std::make_unique<savers::RasterCanvas>(width, height);
    }
};

}  // namespace rain
