#pragma once
// Candles: they stand only on stems that grew in from a side edge, grow out of a grey holder,
// get a pointed red top and a black wick, light, and burn down under a flickering three-coloured
// flame. They live in the back buffer only, so a burnt-down candle leaves no trace and its slot
// looks for a new place.

#include "canvas.h"
#include "surface_map.h"
#include "vec2.h"

#include <array>
#include <cstdint>

namespace rain {

inline constexpr int CandleBurnInterval = 40;
inline constexpr int CandleJitterCount = 20;

struct Candle {
  int burnInterval = CandleBurnInterval;  // the burn counter must exceed it before the candle shrinks
  int burnCounter = 0;                    // burning steps since the last shrink
  int flameCounter = 0;                   // flame frames since the jitter was last drawn
  // J0..J19, each -1, 0 or +1: the flame's offsets and pen widths. J18 (the inner flame's
  // width) is drawn only when the candle is placed; J0 and J19 are never used.
  std::array<int, CandleJitterCount> jitter{};
  int wickMax = 0;     // M / 8
  int tipMax = 0;      // M / 8
  int wick = 0;        // wick length
  int tip = 0;         // rows of the pointed top
  int holderSize = 0;  // M / 4
  int state = 0;       // CandleGrowing or CandleBurning
  int fullHeight = 0;  // M: the body's height when grown, a twentieth of the update height
  int height = 0;      // h: the body's height now
  bool alive = false;  // the slot holds a candle
  Vec2 position;       // the candle's foot
};

inline constexpr int CandleGrowing = 0;
inline constexpr int CandleBurning = 1;

// One frame of one candle slot. An empty slot draws a point in `area` (x, then y) and places a
// candle there when the map holds a side stem at it. A candle grows (wick, top, body, holder),
// and once lit - in the frame it lights too - burns (flame, wick, melting top, body, holder),
// all drawn into `backBuffer`. `area` is the update rectangle (the screen less its last row);
// the snapshot is never touched.
void UpdateCandle(Candle& candle, savers::Canvas& backBuffer, const savers::Rect& area, const SurfaceMap& map,
                  const savers::Canvas& snapshot);

}  // namespace rain
