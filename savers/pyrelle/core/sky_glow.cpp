#include "sky_glow.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace pyrelle {
namespace {

constexpr int BandCount = 60;
constexpr int MinimumHeight = 200;

// Keyframes of the glow colour; the last row marks the end.
constexpr int Keyframes[][3] = {
    {25, 10, 0}, {64, 20, 0}, {56, 0, 0}, {35, 0, 0}, {0, 0, 0}, {-1, -1, -1},
};

bool IsEndMark(const int (&row)[3]) { return row[0] == -1 && row[1] == -1 && row[2] == -1; }

std::uint8_t BandChannel(float sum) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(sum), 0, 255)); }

}  // namespace

GlowResult SkyGlow(SkyGlowState& glow, const savers::Rect& client, savers::Canvas& canvas) {
  const std::int64_t bottom = client.bottom;
  const std::int64_t top = 1 + static_cast<std::int64_t>(0.5f * static_cast<float>(client.bottom));
  const std::int64_t band = (bottom - top) / BandCount + 1;
  if (bottom < MinimumHeight) {  // a small preview goes straight to the fireworks
    glow.running = false;
    return GlowResult::Ended;
  }

  glow.toggle += 1;
  if (glow.toggle % 2 == 0) return GlowResult::Waited;

  const int stage = std::clamp(glow.stage, 0, static_cast<int>(std::size(Keyframes)) - 2);
  const int(&from)[3] = Keyframes[stage];
  const int(&to)[3] = Keyframes[stage + 1];
  if (IsEndMark(to)) {
    glow.running = false;
    return GlowResult::Ended;
  }

  std::array<float, 3> bandStep{};
  bool reached = true;
  for (int c = 0; c < 3; ++c) {
    const float step = 0.05f * static_cast<float>(to[c] - from[c]);  // about 20 steps a stage
    glow.colour[c] += step;
    bandStep[c] = glow.colour[c] / BandCount;
    const int now = static_cast<int>(glow.colour[c]);
    reached = reached && (step >= 0 ? now >= to[c] : now <= to[c]);
  }
  if (reached) glow.stage = stage + 1;

  // Band k holds k/60 of the colour, so the glow rises out of black toward the bottom.
  std::array<float, 3> sum{};
  std::int64_t y = top;
  for (int k = 0; k < BandCount && y <= bottom; ++k) {
    for (int c = 0; c < 3; ++c) sum[c] += bandStep[c];
    const savers::Rect area{1, static_cast<int>(y), client.right, static_cast<int>(std::min(y + band, bottom))};
    canvas.fillRect(area, savers::Colour{BandChannel(sum[0]), BandChannel(sum[1]), BandChannel(sum[2])});
    y += band;
  }
  return GlowResult::Drawn;
}

}  // namespace pyrelle
