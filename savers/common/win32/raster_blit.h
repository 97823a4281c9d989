#pragma once
// The memory canvas on a device context and back: a scene drawn in memory reaches a window in
// a few SetDIBitsToDevice calls, and a picture taken from the screen becomes a memory canvas.

#include "raster_canvas.h"

#include <windows.h>

#include <memory>

namespace savers {

// SetDIBitsToDevice of the canvas's top left `width` x `height` pixels (no more than it holds)
// to (0, 0) of `dc`: what BitBlt with SRCCOPY from a bitmap holding the same pixels paints.
void ShowRaster(HDC dc, const RasterCanvas& source, int width, int height);

// The `width` x `height` pixels of `dc` from (left, top), read through a 32-bit DIB section;
// null when GDI cannot make one.
std::unique_ptr<RasterCanvas> ReadRaster(HDC dc, int left, int top, int width, int height);

}  // namespace savers
