#pragma once
// Small drawings that exercise each pixel rule of the canvas: one-pixel lines in every
// direction and slope, wide-pen dots and lines, rectangles, drawings where later calls paint
// over earlier ones, and memory canvases copied over a scene. The same scenes are drawn on the
// memory canvas natively and on the GDI canvas under Windows, and the pictures must agree.
#include "canvas.h"

#include <string>

namespace savers::scenes {

inline constexpr int SceneSize = 32;

// The pen of every scene, and the brush inside its rectangles.
inline constexpr Colour Ink{255, 200, 40};
inline constexpr Colour Fill{30, 90, 250};

int SceneCount();

// Draws scene `index` on a black canvas of SceneSize x SceneSize pixels.
void DrawScene(int index, Canvas& canvas);

// What the scene draws, for messages.
std::string DescribeScene(int index);

}  // namespace savers::scenes
