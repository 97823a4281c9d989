#include "ribbon_steps.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {
namespace {

void writeStep(RibbonStep* out, const Vec3& colour, const Vec3& point0, const Vec3& point1, float c) {
  out->colour = colour * c;
  out->point0 = point0;
  out->point1 = point1;
}

// The same step as three 16-byte moves, each carrying one float too many: the colour's
// move runs into point0.x, point0's into point1.x and point1's into the next step's
// colour.x, each overwritten by the move after it. So the move after the last must still
// come: the last step of a strip goes through writeStep. The reads run one float past
// a Vec3 of the ring, which TrailRing leaves room for. The products are the same
// single-precision multiplications as writeStep's, lane by lane.
void writeStepAhead(RibbonStep* out, const Vec3& colour, const Vec3& point0, const Vec3& point1, const Brightness& c) {
#if defined(__SSE2__)
  _mm_storeu_ps(&out->colour.x, _mm_mul_ps(_mm_loadu_ps(&colour.x), _mm_load_ps(c.lanes.data())));
  _mm_storeu_ps(&out->point0.x, _mm_loadu_ps(&point0.x));
  _mm_storeu_ps(&out->point1.x, _mm_loadu_ps(&point1.x));
#else
  writeStep(out, colour, point0, point1, c.lanes[0]);
#endif
}

#if defined(__SSE2__)
// The drift laid over four points side by side: x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3.
struct DriftLanes {
  __m128 first;
  __m128 second;
  __m128 third;

  explicit DriftLanes(const Vec3& d)
      : first(_mm_setr_ps(d.x, d.y, d.z, d.x)),
        second(_mm_setr_ps(d.y, d.z, d.x, d.y)),
        third(_mm_setr_ps(d.z, d.x, d.y, d.z)) {}
};

// Drifts the four points from `p` on in place, with three loads, adds and stores, and
// gives point i, drifted, in lanes 0 to 2 of drifted[i]. The second point is loaded and
// drifted once more on its own: the same sum of the same floats, cheaper than gathering
// its lanes from two vectors.
inline void driftFour(Vec3* p, const DriftLanes& drift, __m128 drifted[4]) {
  float* f = &p->x;
  const __m128 second = _mm_loadu_ps(f + 3);
  const __m128 v0 = _mm_add_ps(_mm_loadu_ps(f), drift.first);
  const __m128 v1 = _mm_add_ps(_mm_loadu_ps(f + 4), drift.second);
  const __m128 v2 = _mm_add_ps(_mm_loadu_ps(f + 8), drift.third);
  _mm_storeu_ps(f, v0);
  _mm_storeu_ps(f + 4, v1);
  _mm_storeu_ps(f + 8, v2);
  drifted[0] = v0;
  drifted[1] = _mm_add_ps(second, drift.first);
  drifted[2] = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(0, 0, 3, 2));
  drifted[3] = _mm_shuffle_ps(v2, v2, _MM_SHUFFLE(3, 3, 2, 1));
}
#endif

// Walks a two-sided trail down from a slot, drifting each entry's points and writing
// its step, one step after the other from `out` with brightness from `ramp` on.
class DriftingWalk {
 public:
  DriftingWalk(TrailRing& ring, const Vec3& drift, const Brightness* ramp, RibbonStep* out)
      : points0_(ring.points[0].data()),
        points1_(ring.points[1].data()),
        colours_(ring.colours.data()),
        drift_(drift),
#if defined(__SSE2__)
        lanes_(drift),
#endif
        ramp_(ramp),
        out_(out) {
  }

  // The `count` slots below `top`, every step written ahead (see writeStepAhead): a
  // step must follow them.
  void ahead(int top, int count) {
#if defined(__SSE2__)
    // Four entries at a time: three 16-byte moves drift four points of a side.
    for (; count >= 4; count -= 4) {
      top -= 4;
      __m128 first[4];
      __m128 second[4];
      driftFour(points0_ + top, lanes_, first);
      driftFour(points1_ + top, lanes_, second);
      for (int i = 3; i >= 0; --i, ++out_, ++ramp_) {
        const __m128 colour = _mm_mul_ps(_mm_loadu_ps(&colours_[top + i].x), _mm_load_ps(ramp_->lanes.data()));
        _mm_storeu_ps(&out_->colour.x, colour);
        _mm_storeu_ps(&out_->point0.x, first[i]);
        _mm_storeu_ps(&out_->point1.x, second[i]);
      }
    }
#endif
    // The rest field by field: a 16-byte read of a point just stored as three floats
    // would wait for the stores.
    for (; count > 0; --count) last(--top);
  }

  // The slot's entry drifted and its step written exactly, nothing past it.
  void last(int slot) {
    const Vec3 point0 = points0_[slot] + drift_;
    const Vec3 point1 = points1_[slot] + drift_;
    points0_[slot] = point0;
    points1_[slot] = point1;
    writeStep(out_++, colours_[slot], point0, point1, (ramp_++)->lanes[0]);
  }

  RibbonStep* end() const { return out_; }

 private:
  Vec3* points0_;
  Vec3* points1_;
  const Vec3* colours_;
  Vec3 drift_;
#if defined(__SSE2__)
  DriftLanes lanes_;
#endif
  const Brightness* ramp_;
  RibbonStep* out_;
};

}  // namespace

RibbonStep* writeStrip(const TrailRing& ring, int trailHead, int entries, std::size_t first, std::size_t second,
                       const Brightness* ramp, RibbonStep* out) {
  if (entries <= 0) return out;
  const Vec3* colours = ring.colours.data();
  const Vec3* points0 = ring.points[first].data();
  const Vec3* points1 = ring.points[second].data();
  auto run = [&](int from, int count) {
#pragma GCC unroll 4
    for (int slot = from; slot > from - count; --slot, ++out, ++ramp) {
      writeStepAhead(out, colours[slot], points0[slot], points1[slot], *ramp);
    }
  };
  const int head = trailHead == 0 ? TrailCapacity : trailHead;
  const int newest = std::min(entries, head);  // the steps before the ring wraps
  const int ahead = entries - 1;
  const int aheadBeforeWrap = std::min(ahead, newest);
  run(head - 1, aheadBeforeWrap);
  run(TrailCapacity - 1, ahead - aheadBeforeWrap);
  const int last = entries <= newest ? head - entries : TrailCapacity - (entries - newest);
  writeStep(out, colours[last], points0[last], points1[last], ramp->lanes[0]);
  return out + 1;
}

RibbonStep* driftAndWriteStrip(TrailRing& ring, int trailHead, int entries, const Vec3& drift, const Brightness* ramp,
                               RibbonStep* out) {
  if (entries <= 0) return out;
  DriftingWalk walk(ring, drift, ramp, out);
  // Down from the newest entry (one below the head) to slot 0, then down from the ring's
  // end, as driftTrail's two runs; the last entry visited writes the last step.
  const int head = trailHead == 0 ? TrailCapacity : trailHead;
  const int newest = std::min(entries, head);
  const int wrapped = entries - newest;
  if (wrapped == 0) {
    walk.ahead(head, newest - 1);
    walk.last(head - newest);
  } else {
    walk.ahead(head, newest);
    walk.ahead(TrailCapacity, wrapped - 1);
    walk.last(TrailCapacity - wrapped);
  }
  return walk.end();
}

}  // namespace corvane
