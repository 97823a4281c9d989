#include "savers/pyrelle/core/trail_passes.h"

namespace pyrelle {

void TailPass(FireworkSlot& slot, savers::Canvas& canvas) { passes::TailPassOn(slot, canvas); }

void HeadPass(FireworkSlot& slot, int particle, TrailPoint projected, const savers::Rect& client,
              savers::Colour frameColour, savers::Canvas& canvas) {
  passes::HeadPassOn(slot, particle, projected, client, frameColour, canvas);
}

}  // namespace pyrelle
