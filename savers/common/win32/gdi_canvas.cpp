/*
 * Draws on a GDI device context, either one borrowed from a caller or a memory one with a bitmap
 * of its own. Lines are not painted when asked for: they gather in a batch while the pen stays the
 * same, and the other drawing calls send that batch off before they paint. Pens and brushes come
 * from caches filled on demand. The batch keeps only the handle of a cached pen, so waiting lines
 * have to be flushed before the caches are emptied.
 */
#include "gdi_canvas.h"

#include "raster_blit.h"
#include "raster_canvas.h"

#include <algorithm>

namespace savers {
namespace {

COLORREF ColourRef(Colour colour) { return RGB(colour.r, colour.g, colour.b); }

std::uint32_t ColourKey(Colour colour) { return static_cast<std::uint32_t>(ColourRef(colour)); }

// A pen's colour in the low 24 bits and its width above them; GDI treats widths below 0 as 0.
std::uint32_t PenKey(const Pen& pen) {
  // Width 2 in pure red (255, 0, 0) gives 0x020000FF: a COLORREF leaves its top byte zero, so
  // width and colour cannot overlap.
  return ColourKey(pen.colour) | static_cast<std::uint32_t>(std::min(std::max(pen.width, 0), 255)) << 24;
}

// Beyond this many, the cached pens or brushes are all deleted and made again as needed.
constexpr std::size_t CacheLimit = 512;
// Lines sent to GDI in one call at most.
constexpr std::size_t BatchLimit = 4096;

}  // namespace

// Declared in this order so that the bitmap is selected out before the DC and the bitmap go.
struct GdiCanvas::OwnedBitmap {
  win32common::gdi::Bitmap bitmap;
  win32common::gdi::MemoryDC dc;
  win32common::gdi::Selection selection;

  // The bitmap is made from the given context because a new memory context holds a 1 x 1
  // monochrome bitmap, and one compatible with that would be monochrome too.
  OwnedBitmap(HDC compatibleWith, int width, int height)
      : bitmap(CreateCompatibleBitmap(compatibleWith, width, height)),
        dc(compatibleWith),
        selection(dc.get(), bitmap.get()) {}
};

GdiCanvas::GdiCanvas(HDC dc, int width, int height) : dc_(dc), width_(width), height_(height) {}

// The context is read through owned_, which is declared before dc_ and so already filled; the
// parameter is null after the move.
GdiCanvas::GdiCanvas(std::unique_ptr<OwnedBitmap> owned, int width, int height)
    : owned_(std::move(owned)), dc_(owned_->dc.get()), width_(width), height_(height) {}

GdiCanvas::~GdiCanvas() {
  flushLines();
  releaseObjects();
}

std::unique_ptr<GdiCanvas> GdiCanvas::createBitmap(HDC compatibleWith, int width, int height, BitmapStart start) {
  if (width <= 0 || height <= 0) return nullptr;
  auto owned = std::make_unique<OwnedBitmap>(compatibleWith, width, height);
  if (!owned->bitmap || !owned->dc) return nullptr;
  std::unique_ptr<GdiCanvas> canvas(new GdiCanvas(std::move(owned), width, height));
  if (start == BitmapStart::Cleared) canvas->fillRect({0, 0, width, height}, Black);
  return canvas;
}

// The original is recorded only at the first successful change, so later changes cannot overwrite
// it with one of the canvas's own objects.
void GdiCanvas::select(HGDIOBJ object, HGDIOBJ& selected, HGDIOBJ& original) const {
  if (object == selected) return;
  const HGDIOBJ previous = SelectObject(dc_, object);
  if (!previous || previous == HGDI_ERROR) return;
  if (!original) original = previous;
  selected = object;
}

// The device context gets back the pen and brush it had, so none of ours is selected when
// it is deleted.
void GdiCanvas::releaseObjects() {
  if (originalPen_) SelectObject(dc_, originalPen_);
  if (originalBrush_) SelectObject(dc_, originalBrush_);
  selectedPen_ = originalPen_ = selectedBrush_ = originalBrush_ = nullptr;
  for (const auto& [key, pen] : pens_) DeleteObject(pen);
  for (const auto& [key, brush] : brushes_) DeleteObject(brush);
  pens_.clear();
  // This table holds the same handles as pens_; left filled, it would hand out deleted pens.
  recentPens_.fill({});
  brushes_.clear();
}

HPEN GdiCanvas::penFor(const Pen& pen) {
  const std::uint32_t key = PenKey(pen);
  // The product wraps at 32 bits and its top 10 bits pick one of the 1024 slots: key 1 lands in
  // slot 632. Keys can share a slot, hence the key comparison.
  RecentPen& recent = recentPens_[(key * 2654435761u) >> 22];
  if (recent.pen && recent.key == key) return recent.pen;
  if (const auto found = pens_.find(key); found != pens_.end()) {
    recent = {key, found->second};
    return found->second;
  }
  if (pens_.size() >= CacheLimit) {
    // The waiting lines may use a pen that is about to be deleted.
    flushLines();
    releaseObjects();
  }
  const HPEN made = CreatePen(PS_SOLID, std::max(pen.width, 0), ColourRef(pen.colour));
  if (made) {
    pens_.emplace(key, made);
    recentPens_[(key * 2654435761u) >> 22] = {key, made};
  }
  return made;
}

HBRUSH GdiCanvas::brushFor(Colour colour) {
  const std::uint32_t key = ColourKey(colour);
  if (const auto found = brushes_.find(key); found != brushes_.end()) return found->second;
  if (brushes_.size() >= CacheLimit) {
    flushLines();
    releaseObjects();
  }
  const HBRUSH made = CreateSolidBrush(ColourRef(colour));
  if (made) brushes_.emplace(key, made);
  return made;
}

void GdiCanvas::flushLines() const {
  if (batchCounts_.empty()) return;
  select(batchPen_, selectedPen_, originalPen_);
  PolyPolyline(dc_, batchPoints_.data(), batchCounts_.data(), static_cast<DWORD>(batchCounts_.size()));
  batchPoints_.clear();
  batchCounts_.clear();
}

void GdiCanvas::setPixel(int x, int y, Colour colour) {
  flushLines();
  SetPixelV(dc_, x, y, ColourRef(colour));
}

void GdiCanvas::fillRect(const Rect& area, Colour colour) {
  flushLines();
  const RECT rect{area.left, area.top, area.right, area.bottom};
  if (colour == Black) {
    FillRect(dc_, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  if (const HBRUSH brush = brushFor(colour)) FillRect(dc_, &rect, brush);
}

void GdiCanvas::rectangle(const Rect& area, const Pen& pen, Colour brushColour) {
  const HPEN penObject = penFor(pen);
  const HBRUSH brush = brushFor(brushColour);
  // Flushing selects the batch's pen, so it must come before this rectangle's pen is selected.
  flushLines();
  if (!penObject || !brush) return;
  select(penObject, selectedPen_, originalPen_);
  select(brush, selectedBrush_, originalBrush_);
  Rectangle(dc_, area.left, area.top, area.right, area.bottom);
}

void GdiCanvas::moveTo(Point to) { current_ = to; }

void GdiCanvas::lineTo(Point to, const Pen& pen) {
  const Point from = current_;
  current_ = to;
  const HPEN penObject = penFor(pen);
  if (!penObject) return;
  // Of 5000 lines in one pen, 4096 go out when the next one arrives and 904 stay waiting. The
  // flush draws with batchPen_, so that changes only afterwards.
  if (penObject != batchPen_ || batchCounts_.size() >= BatchLimit) flushLines();
  batchPen_ = penObject;
  batchPoints_.push_back({from.x, from.y});
  batchPoints_.push_back({to.x, to.y});
  batchCounts_.push_back(2);
}

void GdiCanvas::copyFrom(const Canvas& source) {
  if (const auto* raster = source.memoryCanvas()) {
    flushLines();
    ShowRaster(dc_, *raster, width_, height_);
    return;
  }
  const auto* gdiSource = dynamic_cast<const GdiCanvas*>(&source);
  if (!gdiSource || gdiSource == this) return;
  flushLines();
  // Copies unscaled from the top left corner, cut to the smaller size; the source's dc() first
  // paints the source's own waiting lines.
  BitBlt(dc_, 0, 0, std::min(width_, gdiSource->width_), std::min(height_, gdiSource->height_), gdiSource->dc(), 0, 0,
         SRCCOPY);
}

}  // namespace savers
