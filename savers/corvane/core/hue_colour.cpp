/*
 * Turns hue, saturation and lightness into red, green and blue by taking a pure hue, shading it
 * and fading it towards grey.
 */
#include <array>
#include <cmath>

#include "director.h"

namespace corvane {

Rgb hueColour(float hue, float saturation, float lightness) {
  float h = std::fmod(hue * 255.0f, 255.0f);
  if (h < 0.0f) h += 255.0f;
  const float s = std::fmod(saturation * 255.0f, 255.0f);
  const float l = std::fmod(lightness * 255.0f, 255.0f);

  // A hue a hair below zero wraps to exactly 255 in float; that is red again.
  if (!(h >= 0.0f && h < 255.0f)) h = 0.0f;
  const float f = std::fmod(h, 42.5f) / 42.5f * 255.0f;
  std::array<float, 3> c;
  // Six sectors of 42.5 make the wheel: hue 0.25 gives h 63.75, sector 1 and f 127.5, so c is
  // {127.5, 255, 0}.
  switch (static_cast<int>(h / 42.5f)) {
    case 0:
      c = {255.0f, f, 0.0f};
      break;
    case 1:
      c = {255.0f - f, 255.0f, 0.0f};
      break;
    case 2:
      c = {0.0f, 255.0f, f};
      break;
    case 3:
      c = {0.0f, 255.0f - f, 255.0f};
      break;
    case 4:
      c = {f, 0.0f, 255.0f};
      break;
    default:
      c = {255.0f, 0.0f, 255.0f - f};
      break;
  }

  for (float& channel : c) {
    if (l < 128.0f) {
      channel *= l / 128.0f;
    } else {
      channel += (255.0f - channel) * (l - 128.0f) / 128.0f;
    }
    // Equals l + (channel - l) * s / 255, so zero saturation leaves grey at l; the last division
    // scales to 0..1.
    channel = (channel + (channel - l) * (s / 255.0f - 1.0f)) / 255.0f;
  }
  return {c[0], c[1], c[2]};
}

}  // namespace corvane
