/*
 * Shows the glow until it clears its running flag, then steps the fireworks from the next frame
 * on.
 */
#include "pyrelle_scene.h"

#include "runtime_random.h"

namespace pyrelle {

void SetUpScreen(PyrelleScene& scene, std::uint32_t tick, const savers::Rect& client, savers::Canvas* canvas) {
  runtime::srand(tick);
  SetClientArea(scene.fireworks.show, client);
  if (canvas != nullptr) canvas->fillRect(client, savers::Black);
}

void RunFrame(PyrelleScene& scene, savers::Canvas* canvas) {
  if (scene.glow.running) {
    if (canvas != nullptr) SkyGlow(scene.glow, scene.fireworks.show.client, *canvas);
    return;
  }
  AdvanceShow(scene.fireworks);  // the programme keeps time even when nothing can be drawn
  if (canvas != nullptr) StepSlots(scene.fireworks, *canvas);
}

bool FrameDue(std::uint32_t now, std::uint32_t last) {
  constexpr std::uint32_t FrameInterval = 25;  // milliseconds
  // With last = 4294967290 and now = 5 the unsigned difference is only 11, so the second test
  // makes the frame due.
  return now - last >= FrameInterval || now < last;
}

}  // namespace pyrelle
