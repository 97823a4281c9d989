#pragma once
// The steps of one ribbon strip, written from a bird's trail ring newest entry first: the
// plain walk, and for the two-sided birds of a running frame the same walk done together
// with the trail's drift, so that each entry is read once a frame instead of twice.
#include <cstddef>

#include "flock_drawing.h"

namespace corvane {

// Writes the `entries` steps of the strip between the ring's points `first` and
// `second` from `out` on, step n scaled by ramp[n]. Returns one past the last step.
RibbonStep* writeStrip(const TrailRing& ring, int trailHead, int entries, std::size_t first, std::size_t second,
                       const Brightness* ramp, RibbonStep* out);

// For a trail whose entries have two points: adds `drift` to both points of the newest
// `entries` entries (each coordinate one float addition, as driftTrail does), and writes
// the steps writeStrip(ring, trailHead, entries, 0, 1, ramp, out) writes from the drifted
// ring. `entries` is below TrailCapacity. Returns one past the last step.
RibbonStep* driftAndWriteStrip(TrailRing& ring, int trailHead, int entries, const Vec3& drift, const Brightness* ramp,
                               RibbonStep* out);

}  // namespace corvane
