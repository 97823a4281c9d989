#include "snowflakes.h"

#include "runtime_random.h"
#include "vec2.h"

#include <cmath>
#include <cstdint>

namespace rain {
namespace {

// rand() scaled to 0..1 in float, as the saver's arithmetic does it.
constexpr float UnitStep = 1.0f / 32767;

float UnitRand() { return static_cast<float>(runtime::rand()) * UnitStep; }

// The flake may move to (cx, row): on its screen and nothing there yet. Every nonzero cell is
// solid to snow.
bool Free(const Snowflake& flake, const SurfaceMap& map, int cx, int row) {
  return cx >= 0 && cx < flake.bounds.width() && row >= 0 && row < flake.bounds.height() && map.contains(cx, row) &&
         map.at(cx, row) == CELL_EMPTY;
}

// Painted for good and its cells marked as snow: one cell for sizes 1 and 2, 3 x 3 for 3 and 4,
// 5 x 5 for 5 and 6, cut off where the map ends. The slot then waits to be placed anew; the
// drift it caught stays with it.
void Settle(Snowflake& flake, int k, SurfaceMap& map, savers::Canvas& backBuffer, savers::Canvas& snapshot,
            savers::Colour colour) {
  DrawFlake(backBuffer, flake.x, flake.y, flake.size, colour);
  DrawFlake(snapshot, flake.x, flake.y, flake.size, colour);
  const int a = static_cast<int>(flake.size * 0.5 - 0.5);
  for (int row = flake.y - a; row < flake.y + k; ++row) {
    for (int cx = flake.x - a; cx < flake.x + k; ++cx) {
      if (map.contains(cx, row)) map.set(cx, row, CELL_SNOW);
    }
  }
  flake.x = 0;
  flake.y = 0;
  flake.falling = false;
}

// How many slots ahead the map cells a flake will read are asked for, as for the stars: the
// loads arrive while the flakes in between move.
constexpr std::size_t PrefetchAhead = 8;

// The cells a placed flake reads first: beside it, where it drifts, and below it, where it
// falls. Only hints to the cache; always inlined, as SurfaceMap::prefetch is, so they are kept.
[[gnu::always_inline]] inline void PrefetchCells(const Snowflake& flake, const SurfaceMap& map) {
  if (flake.x == 0 || flake.y == 0) return;  // placed anew at the top first
  map.prefetch(flake.x, flake.y);
  map.prefetch(flake.x, flake.y + static_cast<int>((flake.size + 1) * 0.5));
}

}  // namespace

void ResetFlake(Snowflake& flake, const savers::Rect& bounds) {
  flake = Snowflake{};
  flake.bounds = bounds;
}

void DrawFlake(savers::Canvas& canvas, int x, int y, int size, savers::Colour colour) {
  canvas.line({x, y}, {x + 1, y + 1}, savers::Pen{colour, size});
}

float UpdateWind(double& windPhase, int windLimit) {
  if (static_cast<int>(UnitRand() * 60) == 9) windPhase = windPhase + UnitRand() * 3.0;
  if (windPhase > Period) windPhase = windPhase - Period;
  return static_cast<float>(std::sin(windPhase) * windLimit * 0.1);
}

void UpdateSnow(std::span<Snowflake> flakes, double& windPhase, int windLimit, const savers::Rect& sceneRect,
                SurfaceMap& map, savers::Canvas& backBuffer, savers::Canvas& snapshot) {
  const float wind = UpdateWind(windPhase, windLimit);
  const std::size_t count = flakes.size();
  const std::int64_t span = static_cast<std::int64_t>(sceneRect.right) - sceneRect.left - 2;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + PrefetchAhead < count) PrefetchCells(flakes[i + PrefetchAhead], map);
    const int windCatch = static_cast<int>(UnitRand() * 60);
    const int b = runtime::rand();
    const bool start = runtime::rand() < 40;
    // The first quarter keeps to the smallest flakes, so fine snow always falls too.
    const int newSize = i >= count / 4 ? static_cast<int>(UnitRand() * LargestFlakeSize) + 1 : 1;
    const int x0 = static_cast<int>(static_cast<float>(b * span) * UnitStep);
    UpdateFlake(flakes[i], backBuffer, map, snapshot, x0, start, newSize, wind, windCatch, FlakeColour);
  }
}

void UpdateFlake(Snowflake& flake, savers::Canvas& backBuffer, SurfaceMap& map, savers::Canvas& snapshot, int x0,
                 bool start, int newSize, float wind, int windCatch, savers::Colour colour) {
  if (windCatch == 1) flake.drift = wind;
  if (start) flake.falling = true;
  if (flake.x == 0 || flake.y == 0) {
    flake.y = 1;
    flake.x = x0;
    flake.size = newSize;
  }

  // Sideways, falling or not: a waiting flake drifts along the top. It bounces off the
  // screen's sides and off anything solid beside it with half its drift.
  const int s = flake.size;
  const float nx = static_cast<float>(flake.x) + static_cast<float>(s) * flake.drift;
  if (nx < 0.0f || nx >= static_cast<float>(flake.bounds.width())) {
    flake.drift = static_cast<float>(-0.5 * flake.drift);
  } else if (flake.y >= 0 && flake.y < flake.bounds.height()) {
    const int cx = static_cast<int>(nx);
    if (map.contains(cx, flake.y) && map.at(cx, flake.y) == CELL_EMPTY) {
      flake.x = flake.x + static_cast<int>(static_cast<float>(s) * flake.drift);
    } else {
      flake.drift = static_cast<float>(-0.5 * flake.drift);
    }
  }

  // Downward by k, or one pixel aside where the cell k to that side is free, or settle.
  const int k = static_cast<int>((s + 1) * 0.5);
  const int below = flake.y + k;
  if (!Free(flake, map, flake.x, below)) {
    if (Free(flake, map, flake.x - k, below)) {
      flake.x = flake.x - 1;
    } else if (Free(flake, map, flake.x + k, below)) {
      flake.x = flake.x + 1;
    } else {
      // Falling or still waiting at the top: where it cannot go on, it stays.
      Settle(flake, k, map, backBuffer, snapshot, colour);
      return;
    }
  }
  if (flake.falling) {
    DrawFlake(backBuffer, flake.x, flake.y, flake.size, colour);
    flake.y = flake.y + k;
  }
}

}  // namespace rain
