/*
 * Runs the pass templates on any canvas through its setPixel call.
 */
#include "trail_passes.h"

namespace pyrelle {

void TailPass(FireworkSlot& slot, savers::Canvas& canvas) { passes::TailPassOn(slot, passes::CanvasPixels{&canvas}); }

void HeadPass(FireworkSlot& slot, int particle, TrailPoint projected, const savers::Rect& client,
              savers::Colour frameColour, savers::Canvas& canvas) {
  // RowsOf needs a trail of at least one point, and HeadPassOn indexes its rows unchecked.
  if (slot.trailLength <= 0 || particle < 0 || particle >= ParticleCapacity) return;
  passes::HeadPassOn(passes::RowsOf(slot), particle, projected, client, frameColour, passes::CanvasPixels{&canvas});
}

}  // namespace pyrelle
