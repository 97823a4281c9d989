#pragma once
// The dusk glow painted before the fireworks: horizontal bands over the lower half of the
// client area, warming from dim orange to orange, then dark red, then black.
#include <array>

#include "canvas.h"

namespace pyrelle {

struct SkyGlowState {
  bool running = true;
  int toggle = 0;  // the glow advances every other frame
  std::array<float, 3> colour{25, 10, 0};
  int stage = 0;  // row of the keyframe table the colour comes from
};

enum class GlowResult { Drawn, Waited, Ended };

// One glow frame on a client area of the given size. Ends at once (drawing nothing) when the
// area is lower than 200 pixels.
GlowResult SkyGlow(SkyGlowState& glow, const savers::Rect& client, savers::Canvas& canvas);

}  // namespace pyrelle
