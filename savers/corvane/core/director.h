#pragma once
// The behaviour director: timed random events that recolour the flock, reshape its
// trails, push it about, start outline passes and resize it, then the load control
// that fits the number of birds and the trail length to the frame rate.
#include "flock_scene.h"

namespace corvane {

// Once per frame, after advanceClock and before updateFlock.
void runDirector(FlockScene& scene);

// Starts an outline pass: every active bird gets radius 10 and a small random drift.
void startOutlinePass(FlockScene& scene);

struct Rgb {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

// Hue, saturation and lightness in 0 .. 1 to a colour in 0 .. 1. The hue wraps, also
// below 0. Saturation wraps too: exactly 1 gives grey, the same as 0.
Rgb hueColour(float hue, float saturation, float lightness);

}  // namespace corvane
