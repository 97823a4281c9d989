#pragma once

#include <cstdint>

namespace savers {

class ChangedAreas;
class RasterCanvas;

// A colour as GDI stores it: red in the low byte, then green, then blue.
struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};

// Edges as GDI gives them: left and top inside, right and bottom just outside.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  // Whether pixel (x, y) lies inside: left and top edges in, right and bottom out.
  constexpr bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0;
  int y = 0;

  friend constexpr bool operator==(Point, Point) = default;
};

// A solid pen (CreatePen with PS_SOLID). Width 0 or 1 is the one-pixel line whose end point is
// left out; a wider pen paints a band of that width centred on the line, with round ends.
struct Pen {
  Colour colour;
  int width = 1;

  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

// The drawing surface the savers paint on. The Windows programs draw through GDI; tests and
// the headless renderers draw into memory with the same pixel rules. Everything outside the
// surface is clipped silently, as a window's device context does.
class Canvas {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  virtual ~Canvas() = default;

  // Pixels the surface holds: columns 0..width-1, rows 0..height-1.
  virtual int width() const = 0;
  virtual int height() const = 0;

  // One pixel (SetPixelV).
  virtual void setPixel(int x, int y, Colour colour) = 0;

  // The rectangle's columns left..right-1 and rows top..bottom-1 in one colour (FillRect
  // with a solid brush). An area with right <= left or bottom <= top paints nothing.
  virtual void fillRect(const Rect& area, Colour colour) = 0;

  // Rectangle: the outline in the pen, the inside in a solid brush; together they cover
  // columns left..right-1 and rows top..bottom-1 (with a one-pixel pen). Swapped edges are
  // put in order first, as GDI does.
  virtual void rectangle(const Rect& area, const Pen& pen, Colour brush) = 0;

  // MoveToEx: sets the current point without painting.
  virtual void moveTo(Point to) = 0;

  // LineTo: a line from the current point to `to`, which becomes the current point. A
  // one-pixel pen leaves out the end point (so a line to the current point paints nothing);
  // a wider pen paints both round ends (so a line to the current point paints a dot).
  virtual void lineTo(Point to, const Pen& pen) = 0;

  // BitBlt with SRCCOPY of the whole source to (0, 0); what does not fit is cut off. Both
  // canvases must be of the same kind (two memory canvases, or two GDI canvases), except that
  // a GDI canvas also shows a memory canvas.
  virtual void copyFrom(const Canvas& source) = 0;
  // What copyFrom(source) paints, for a caller that knows more: if nothing has been drawn on
  // this canvas since `source` was last copied to it, `changed` covers every pixel where
  // `source` differs from what it held then. A canvas that remembers its last copy copies
  // only those areas; the others copy everything.
  virtual void copyChangedFrom(const Canvas& source, const ChangedAreas& changed) {
    (void)changed;
    copyFrom(source);
  }

  // The memory canvas this is, for code that writes its pixels directly (a faster path than
  // the calls above); null for a canvas that draws through the system.
  virtual RasterCanvas* memoryCanvas() { return nullptr; }
  virtual const RasterCanvas* memoryCanvas() const { return nullptr; }

  // MoveToEx then LineTo.
  void line(Point from, Point to, const Pen& pen) {
    moveTo(from);
    lineTo(to, pen);
  }
};

}  // namespace savers
