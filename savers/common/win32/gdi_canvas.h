#pragma once
// The canvas on a real GDI device context.

#include "savers/common/canvas.h"
#include "savers/common/win32/gdi_handles.h"

#include <memory>

namespace savers {

// What a new bitmap canvas holds before anything is drawn.
enum class BitmapStart {
    Cleared,  // black
    // Whatever CreateCompatibleBitmap gives: for a canvas that is copied over whole at once.
    Undefined,
};

class GdiCanvas final : public Canvas {
public:
    // Draws on a device context that someone else owns (a window's, from GetDC), whose
    // drawable area is `width` x `height`.
    GdiCanvas(HDC dc, int width, int height);

    // A bitmap of its own in a memory device context compatible with `compatibleWith`, black
    // at first unless told otherwise; null when GDI cannot make one.
    static std::unique_ptr<GdiCanvas> createBitmap(HDC compatibleWith, int width, int height,
                                                   BitmapStart start = BitmapStart::Cleared);

    ~GdiCanvas() override;

    HDC dc() const { return dc_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void setPixel(int x, int y, Colour colour) override;
    void fillRect(const Rect& area, Colour colour) override;
    void rectangle(const Rect& area, const Pen& pen, Colour brush) override;
    void moveTo(Point to) override;
    void lineTo(Point to, const Pen& pen) override;
    void copyFrom(const Canvas& source) override;

private:
    struct OwnedBitmap;
    GdiCanvas(std::unique_ptr<OwnedBitmap> owned, int width, int height);

    std::unique_ptr<OwnedBitmap> owned_;
    HDC dc_;
    int width_;
    int height_;
};

}  // namespace savers
