#pragma once
// Snowflakes and wind: white dots of 1 to 5 pixels that wait at the top of the screen until
// they start at random, fall straight down, drift with the wind they caught last, bounce off
// the screen's sides and off anything solid, slide aside around what lies directly below them
// and settle where they cannot go on. A settled flake is painted into the snapshot and marks
// its cells as snow, so snow piles up on everything solid and on itself.
//
// The wind is one phase angle that jumps now and then; "Wind" limits its strength. Nothing but
// the snow feels it.

#include "canvas.h"
#include "surface_map.h"

#include <span>

namespace rain {

struct Snowflake {
  float drift = 0.0f;    // sideways pixels per frame and unit of size: the wind caught last
  int size = 1;          // pen width and diameter, 1 to 5 (6 when rand() gives 32767)
  bool falling = false;  // started: only a falling flake is drawn and moves down
  savers::Rect bounds;   // the whole scene rectangle, its last row included
  int y = 0;             // 0 in either coordinate: not placed at the top yet
  int x = 0;
};

inline constexpr savers::Colour FlakeColour{255, 255, 255};
inline constexpr int LargestFlakeSize = 5;

// A slot for the scene `bounds`, waiting to be placed: size 1, not falling, no drift.
void ResetFlake(Snowflake& flake, const savers::Rect& bounds);

// The wind of this frame from `windPhase`, which first jumps ahead about once in 60 frames.
// `windLimit` is "Wind": the wind is at most a tenth of it either way.
float UpdateWind(double& windPhase, int windLimit);

// One frame of the snow: the wind moves on, then every flake in index order draws its chances
// and takes one step. The first quarter of the slots always starts with size 1, the others
// with a random size. `sceneRect` is the scene rectangle the new flakes are placed across.
void UpdateSnow(std::span<Snowflake> flakes, double& windPhase, int windLimit, const savers::Rect& sceneRect,
                SurfaceMap& map, savers::Canvas& backBuffer, savers::Canvas& snapshot);

// One step of one flake with the draws of this frame: `windCatch` 1 takes up `wind`; `start`
// sets it falling; an unplaced flake is put at (x0, 1) with `newSize`. A falling flake is drawn
// into `backBuffer`; one that cannot move on settles into `snapshot` and `map`.
void UpdateFlake(Snowflake& flake, savers::Canvas& backBuffer, SurfaceMap& map, savers::Canvas& snapshot, int x0,
                 bool start, int newSize, float wind, int windCatch, savers::Colour colour);

// The flake's dot at (x, y): a line to the diagonal neighbour with a pen of the flake's size.
void DrawFlake(savers::Canvas& canvas, int x, int y, int size, savers::Colour colour);

}  // namespace rain
