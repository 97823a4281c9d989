#include "savers/common/win32/gdi_canvas.h"

#include <algorithm>

namespace savers {
namespace {

COLORREF ColourRef(Colour colour) { return RGB(colour.r, colour.g, colour.b); }

gdi::Pen MakePen(const Pen& pen) { return gdi::Pen(CreatePen(PS_SOLID, std::max(pen.width, 0), ColourRef(pen.colour))); }

}  // namespace

// Declared in this order so that the bitmap is selected out before the DC and the bitmap go.
struct GdiCanvas::OwnedBitmap {
    gdi::Bitmap bitmap;
    gdi::MemoryDC dc;
    gdi::Selection selection;

    OwnedBitmap(HDC compatibleWith, int width, int height)
        : bitmap(CreateCompatibleBitmap(compatibleWith, width, height)),
          dc(compatibleWith),
          selection(dc.get(), bitmap.get()) {}
};

GdiCanvas::GdiCanvas(HDC dc, int width, int height) : dc_(dc), width_(width), height_(height) {}

GdiCanvas::GdiCanvas(std::unique_ptr<OwnedBitmap> owned, int width, int height)
    : owned_(std::move(owned)), dc_(owned_->dc.get()), width_(width), height_(height) {}

GdiCanvas::~GdiCanvas() = default;

std::unique_ptr<GdiCanvas> GdiCanvas::createBitmap(HDC compatibleWith, int width, int height, BitmapStart start) {
    if (width <= 0 || height <= 0) return nullptr;
    auto owned = std::make_unique<OwnedBitmap>(compatibleWith, width, height);
    if (!owned->bitmap || !owned->dc) return nullptr;
    std::unique_ptr<GdiCanvas> canvas(new GdiCanvas(std::move(owned), width, height));
    if (start == BitmapStart::Cleared) canvas->fillRect({0, 0, width, height}, Black);
    return canvas;
}

void GdiCanvas::setPixel(int x, int y, Colour colour) { SetPixelV(dc_, x, y, ColourRef(colour)); }

void GdiCanvas::fillRect(const Rect& area, Colour colour) {
    const RECT rect{area.left, area.top, area.right, area.bottom};
    if (colour == Black) {
        FillRect(dc_, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    const gdi::Brush brush(CreateSolidBrush(ColourRef(colour)));
    if (brush) FillRect(dc_, &rect, brush.get());
}

void GdiCanvas::rectangle(const Rect& area, const Pen& pen, Colour brushColour) {
    const gdi::Pen penObject = MakePen(pen);
    const gdi::Brush brush(CreateSolidBrush(ColourRef(brushColour)));
    if (!penObject || !brush) return;
    const gdi::Selection selectedPen(dc_, penObject.get());
    const gdi::Selection selectedBrush(dc_, brush.get());
    Rectangle(dc_, area.left, area.top, area.right, area.bottom);
}

void GdiCanvas::moveTo(Point to) { MoveToEx(dc_, to.x, to.y, nullptr); }

void GdiCanvas::lineTo(Point to, const Pen& pen) {
    const gdi::Pen penObject = MakePen(pen);
    if (!penObject) {
        moveTo(to);
        return;
    }
    const gdi::Selection selectedPen(dc_, penObject.get());
    LineTo(dc_, to.x, to.y);
}

void GdiCanvas::copyFrom(const Canvas& source) {
    const auto* gdiSource = dynamic_cast<const GdiCanvas*>(&source);
    if (!gdiSource || gdiSource == this) return;
    BitBlt(dc_, 0, 0, std::min(width_, gdiSource->width_), std::min(height_, gdiSource->height_), gdiSource->dc_, 0,
           0, SRCCOPY);
}

}  // namespace savers
