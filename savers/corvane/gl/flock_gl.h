#pragma once
// The OpenGL side of the flock: the fixed camera and blending, the ribbon texture and
// the submission of one frame's drawing data. Plain OpenGL 1.1 and GLU, shared by the
// Windows program and the headless renderer. A context must be current.
#include "core/flock_drawing.h"
#include "core/ribbon_image.h"

namespace corvane {

// Perspective and camera, additive blending, texturing on. Done once, before the
// simulation is initialised.
void setUpFlockView();

// Creates the ribbon texture, leaves it bound and returns its name. The image is
// 24-bit blue-green-red, bottom row first, rows aligned to four bytes.
unsigned int uploadRibbonTexture(const RibbonImage& image);

// Submits the darts and then the ribbons.
void submitFlockDrawing(const FlockDrawing& drawing);

// Builds the frame's drawing data into `scratch` and submits it.
void drawFlock(const FlockScene& scene, FlockDrawing& scratch);

// One frame, in the order the picture depends on: clear, clock, director, flock
// update, drawing. Presenting the frame is the caller's.
void frameStep(FlockScene& scene, const FlockClock& clock, FlockDrawing& scratch);

}  // namespace corvane
