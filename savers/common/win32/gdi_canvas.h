#pragma once
// The canvas on a real GDI device context.

#include "canvas.h"
#include "gdi_handles.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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

  // The device context with every drawing call made so far carried out on it.
  HDC dc() const {
    flushLines();
    return dc_;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void setPixel(int x, int y, Colour colour) override;
  void fillRect(const Rect& area, Colour colour) override;
  void rectangle(const Rect& area, const Pen& pen, Colour brush) override;
  void moveTo(Point to) override;
  void lineTo(Point to, const Pen& pen) override;
  // From another GDI canvas, or from a memory canvas (a scene drawn in memory, shown).
  void copyFrom(const Canvas& source) override;

 private:
  struct OwnedBitmap;
  GdiCanvas(std::unique_ptr<OwnedBitmap> owned, int width, int height);

  // Pens and brushes are made once per colour and width and stay selected until another is
  // needed: a frame of the winter scene draws thousands of lines in a few hundred colours.
  HPEN penFor(const Pen& pen);
  HBRUSH brushFor(Colour colour);
  void select(HGDIOBJ object, HGDIOBJ& selected, HGDIOBJ& original) const;
  void releaseObjects();

  // Consecutive lines in one pen go to GDI as one PolyPolyline of two-point lines, which
  // paints what each MoveToEx and LineTo would: any other drawing, a copy and dc() send them
  // first, so the order of what is painted stays the same.
  void flushLines() const;

  std::unique_ptr<OwnedBitmap> owned_;
  HDC dc_;
  int width_;
  int height_;

  // Every pen made, and a direct-mapped table in front of it: the star of the last frame in
  // a colour is most likely drawn again in the next one.
  struct RecentPen {
    std::uint32_t key = 0;
    HPEN pen = nullptr;
  };
  std::array<RecentPen, 1024> recentPens_{};
  std::unordered_map<std::uint32_t, HPEN> pens_;
  std::unordered_map<std::uint32_t, HBRUSH> brushes_;
  mutable HGDIOBJ selectedPen_ = nullptr;
  mutable HGDIOBJ originalPen_ = nullptr;
  mutable HGDIOBJ selectedBrush_ = nullptr;
  mutable HGDIOBJ originalBrush_ = nullptr;

  Point current_;
  HPEN batchPen_ = nullptr;
  mutable std::vector<POINT> batchPoints_;
  mutable std::vector<DWORD> batchCounts_;
};

}  // namespace savers
