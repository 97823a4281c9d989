#pragma once
// Falling stars: thin eight-armed gold and silver stars that twinkle, fall in a straight line
// and come to rest on window edges, twigs, the hidden logo and on each other. A resting star
// is painted for good into the snapshot; the star itself twinkles on for 200 frames.

#include "canvas.h"
#include "rain_random.h"
#include "surface_map.h"
#include "vec2.h"

#include <cstdint>
#include <vector>

namespace rain {

struct Star {
  bool silver = false;
  bool settled = false;
  int age = 0;  // frames since the star came to rest
  double period = Period;
  int size = 0;        // arm size, 2 to 5 (6 when rand() gives 32767)
  float phase = 0.0f;  // twinkle phase, radians
  float phaseStep = 0.0f;
  int dx = 0;             // pixels per frame, -2 to 1 (2 rarely)
  int dy = 0;             // pixels per frame downward, 1 to 6 (7 rarely)
  savers::Colour colour;  // of the last draw
  int x = 0;
  int y = 0;
  bool alive = false;
};

// The percent chances UpdateStar is played with.
struct StarChances {
  int twig = 10;    // resting where the star steps off a twig or needle pixel
  int window = 30;  // resting where the star crosses a window's border
  int silver = 10;  // share of silver stars among new ones
  int logo = 3;     // resting on a logo cell
};

inline constexpr int StarTwinkleFrames = 200;

// One frame of one star slot: an empty slot may start a star; a star is drawn into
// `backBuffer`, then a falling one moves and may come to rest. `area` is the update rectangle
// (the screen less its last row); settling paints into `snapshot` and writes `map`.
void UpdateStar(Star& star, savers::Canvas& backBuffer, const savers::Rect& area, SurfaceMap& map,
                savers::Canvas& snapshot, const StarChances& chances);

// UpdateStar for every slot in order; the back buffer's kind is asked once, not per star.
void UpdateStars(std::vector<Star>& stars, savers::Canvas& backBuffer, const savers::Rect& area, SurfaceMap& map,
                 savers::Canvas& snapshot, const StarChances& chances);

// The star at (cx, cy) on `canvas` in its present twinkle, which then moves on one step.
void DrawStar(Star& star, savers::Canvas& canvas, int cx, int cy);

}  // namespace rain
