#include "falling_stars.h"

#include "raster_canvas.h"
#include "runtime_random.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace rain {
namespace {

// The map cell under (x, y) when it lies in the update rectangle, else CELL_EMPTY.
std::int32_t CellIn(const savers::Rect& area, const SurfaceMap& map, int x, int y) {
  return area.contains(x, y) ? map.at(x, y) : CELL_EMPTY;
}

bool IsTwigCell(std::int32_t cell) { return cell == CELL_BRANCH || cell == CELL_STEM || cell == CELL_NEEDLE; }

// On a RasterCanvas (a final class) the line calls are direct rather than virtual; a frame with
// thousands of stars draws four lines for each.
template <typename CanvasType>
void DrawStarOn(Star& star, CanvasType& canvas, int cx, int cy) {
  const double s = std::sin(star.phase);
  const int v = 150 + std::abs(static_cast<int>(105 * s));
  // The pen takes the colour from here rather than reading back what was just stored.
  const savers::Colour colour =
      star.silver ? savers::Colour{static_cast<std::uint8_t>(v - 40), static_cast<std::uint8_t>(v - 40),
                                   static_cast<std::uint8_t>(v - 20)}
                  : savers::Colour{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v - 40), 80};
  star.colour = colour;
  star.phase = star.phase + star.phaseStep;
  if (star.phase > star.period) star.phase = static_cast<float>(star.phase - star.period);

  // The vertical arms swing with the sine: they swap sides when it turns negative, and the
  // star is a horizontal dash where it passes zero.
  const int size = star.size;
  const int a = static_cast<int>((size + 1) * s);
  const int b = static_cast<int>((size + 2) * s);
  const savers::Pen pen{colour, 1};
  const auto line = [&canvas, &pen](savers::Point from, savers::Point to) {
    if constexpr (std::is_same_v<CanvasType, savers::RasterCanvas>) {
      canvas.line(from, to, pen);
    } else {
      canvas.moveTo(from);
      canvas.lineTo(to, pen);
    }
  };
  line({cx, cy - a}, {cx, cy + b});
  line({cx - size - 1, cy}, {cx + size + 2, cy});
  line({cx - size - 1, cy - a}, {cx + size + 2, cy + b});
  line({cx + size + 1, cy - a}, {cx - size - 2, cy + b});
}

// A slot that is empty starts a star about once in a hundred frames. The position is drawn
// before the decision, so every attempt costs three draws.
void TrySpawn(Star& star, const savers::Rect& area, int silverShare) {
  const int sx = scaledRand(area.right - area.left);
  const int sy = scaledRand(10);
  if (scaledRand(100) < 99) return;
  star.x = sx;
  star.y = sy;
  star.colour = {255, 255, 0};
  star.dx = scaledRand(4) - 2;
  star.dy = scaledRand(6) + 1;
  star.phase = static_cast<float>(runtime::rand() * star.period * (1.0 / 32767));
  star.phaseStep = static_cast<float>(runtime::rand() * (0.1 / 32767) + 0.1);
  star.age = 0;
  star.settled = false;
  star.size = scaledRand(4) + 2;
  star.alive = true;
  star.silver = scaledRand(100) < silverShare;
}

// Comes to rest at the previous position: painted there for good, the twinkling star one pixel
// above it. A star resting on a logo cell uncovers it, so no later star rests on that pixel.
void Settle(Star& star, const savers::Rect& area, SurfaceMap& map, savers::Canvas& snapshot) {
  const int lx = star.x - star.dx;
  const int ly = star.y - star.dy;
  DrawStar(star, snapshot, lx, ly);
  if (area.contains(lx, ly - 1)) map.set(lx, ly - 1, map.at(lx, ly - 1) == CELL_LOGO ? CELL_EMPTY : CELL_STAR);
  star.dx = 0;
  star.dy = 0;
  star.x = lx;
  star.y = ly - 1;
  star.settled = true;
}

// Met the top of a resting star: slides off to a free side and falls on, or rests where it was.
void Pile(Star& star, const savers::Rect& area, SurfaceMap& map, savers::Canvas& snapshot) {
  const int lx = star.x - star.dx;
  const int ly = star.y - star.dy;
  for (const int side : {+1, -1}) {
    if (area.contains(star.x + side, star.y) && map.at(star.x + side, star.y) != CELL_STAR) {
      star.x += side;
      star.y -= 1;
      star.dx = 0;
      star.dy = 1;
      return;
    }
  }
  DrawStar(star, snapshot, lx, ly);
  if (area.contains(star.x, star.y - 1)) map.set(star.x, star.y - 1, CELL_STAR);
  star.dx = 0;
  star.dy = 0;
  star.x = lx;
  star.y = ly;
  star.settled = true;
}

template <typename CanvasType>
void UpdateStarOn(Star& star, CanvasType& backBuffer, const savers::Rect& area, SurfaceMap& map,
                  savers::Canvas& snapshot, const StarChances& chances) {
  if (!star.alive) {
    TrySpawn(star, area, chances.silver);
    if (!star.alive) return;
  }
  if (star.settled) {
    ++star.age;
    if (star.age > StarTwinkleFrames) star.alive = false;  // drawn once more all the same
  }
  DrawStarOn(star, backBuffer, star.x, star.y);
  if (star.settled) return;

  const std::int32_t previous = CellIn(area, map, star.x, star.y);
  star.x += star.dx;
  star.y += star.dy;
  const int r = scaledRand(100);
  if (area.contains(star.x, star.y)) {
    const std::int32_t cell = map.at(star.x, star.y);
    if (cell == CELL_STAR && r < (chances.twig + chances.window) / 2) {
      Pile(star, area, map, snapshot);
    } else if (cell == CELL_LOGO && r < chances.logo) {
      Settle(star, area, map, snapshot);
    } else if (cell == previous) {
      // still over the same kind of ground
    } else if (IsTwigCell(previous)) {
      // It rests on a twig where it steps off it: a fast star can skip a thin twig.
      if (r < chances.twig) Settle(star, area, map, snapshot);
    } else if ((previous == CELL_EMPTY && cell == CELL_WINDOW) || (previous == CELL_WINDOW && cell == CELL_EMPTY)) {
      if (r < chances.window) Settle(star, area, map, snapshot);
    }
  }
  if (!area.contains(star.x, star.y)) star.alive = false;
}

}  // namespace

void DrawStar(Star& star, savers::Canvas& canvas, int cx, int cy) { DrawStarOn(star, canvas, cx, cy); }

void UpdateStar(Star& star, savers::Canvas& backBuffer, const savers::Rect& area, SurfaceMap& map,
                savers::Canvas& snapshot, const StarChances& chances) {
  UpdateStarOn(star, backBuffer, area, map, snapshot, chances);
}

namespace {

// How many slots ahead the map cells a falling star will read are asked for: enough for the
// loads to arrive while the stars in between are drawn.
constexpr std::size_t PrefetchAhead = 8;

// What a falling star in a slot further on will read: the map cells where it is and where it
// moves to, scattered over a map of several megabytes. Only hints to the cache; what is read
// and written stays the same. Always inlined, like SurfaceMap::prefetch, so that they are kept.
[[gnu::always_inline]] inline void PrefetchCells(const Star& star, const SurfaceMap& map) {
  if (!star.alive || star.settled) return;
  map.prefetch(star.x, star.y);
  map.prefetch(star.x + star.dx, star.y + star.dy);
}

template <typename CanvasType>
void UpdateAllStars(std::vector<Star>& stars, CanvasType& backBuffer, const savers::Rect& area, SurfaceMap& map,
                    savers::Canvas& snapshot, const StarChances& chances) {
  const std::size_t count = stars.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + PrefetchAhead < count) PrefetchCells(stars[i + PrefetchAhead], map);
    UpdateStarOn(stars[i], backBuffer, area, map, snapshot, chances);
  }
}

}  // namespace

void UpdateStars(std::vector<Star>& stars, savers::Canvas& backBuffer, const savers::Rect& area, SurfaceMap& map,
                 savers::Canvas& snapshot, const StarChances& chances) {
  if (auto* raster = backBuffer.memoryCanvas()) {
    UpdateAllStars(stars, *raster, area, map, snapshot, chances);
  } else {
    UpdateAllStars(stars, backBuffer, area, map, snapshot, chances);
  }
}

}  // namespace rain
