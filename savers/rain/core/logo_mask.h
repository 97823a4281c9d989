#pragma once
// The hidden logo: a constant mask of 0 and 1, 110 rows of 500 columns, row-major. It is never
// drawn; stamped into the surface map, it shows only as stars and snow come to rest on it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rain {

inline constexpr int LogoMaskWidth = 500;
inline constexpr int LogoMaskHeight = 110;
inline constexpr std::size_t LogoMaskCells = static_cast<std::size_t>(LogoMaskWidth) * LogoMaskHeight;

extern const std::array<std::int32_t, LogoMaskCells> LogoMask;

}  // namespace rain
