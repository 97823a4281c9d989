#pragma once

#include <cstdint>

namespace savers {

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
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The drawing surface the savers paint on. The Windows programs draw through GDI; tests and
// the headless renderers draw into memory with the same pixel rules. Everything outside the
// surface is clipped silently, as a window's device context does.
class Canvas {
public:
    virtual ~Canvas() = default;

    // One pixel (SetPixelV).
    virtual void setPixel(int x, int y, Colour colour) = 0;

    // The rectangle's columns left..right-1 and rows top..bottom-1 in one colour (FillRect
    // with a solid brush).
    virtual void fillRect(const Rect& area, Colour colour) = 0;
};

}  // namespace savers
