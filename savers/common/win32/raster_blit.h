#pragma once
// The memory canvas on a device context and back: a scene drawn in memory reaches a window in
// a few SetDIBitsToDevice calls, and a picture taken from the screen becomes a memory canvas.

#include "savers/common/changed_areas.h"
#include "savers/common/raster_canvas.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace savers {

// SetDIBitsToDevice of the canvas's top left `width` x `height` pixels (no more than it holds)
// to (0, 0) of `dc`: what BitBlt with SRCCOPY from a bitmap holding the same pixels paints.
void ShowRaster(HDC dc, const RasterCanvas& source, int width, int height);

// A window's picture kept from frame to frame in the layout SetDIBitsToDevice takes. A frame
// drawn in memory that differs from the last one in a few small areas is converted there
// only, and only the part of the picture around them is sent to the window.
class WindowImage {
public:
    // Shows the top left `width` x `height` pixels of `source` (no more than it holds) at
    // (0, 0) of `dc`, as ShowRaster does. With `changed`, the source is taken to differ from
    // what it held at the last call only there; that is trusted only when it is the same canvas
    // of the same size as then, and the window is trusted to still show that last picture.
    void show(HDC dc, const RasterCanvas& source, const ChangedAreas* changed, int width, int height);
    // The window lost its picture (a paint request): the next show converts and sends it all.
    void invalidate() { source_ = nullptr; }

private:
    void convertAll(const RasterCanvas& source);
    // Converts the parts of `changed` on the picture; returns the box around them (empty when
    // nothing changed).
    Rect convert(const RasterCanvas& source, const ChangedAreas& changed);
    void send(HDC dc, const Rect& area) const;

    std::vector<std::uint32_t> bits_;
    std::vector<Rect> clipped_;  // kept for the next frame
    int width_ = 0;
    int height_ = 0;
    const RasterCanvas* source_ = nullptr;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
};

// The `width` x `height` pixels of `dc` from (left, top), read through a 32-bit DIB section;
// null when GDI cannot make one.
std::unique_ptr<RasterCanvas> ReadRaster(HDC dc, int left, int top, int width, int height);

}  // namespace savers
