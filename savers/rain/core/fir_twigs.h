#pragma once
// Fir twigs: brown stems that grow in from the left, right or bottom edge one pixel per frame,
// stop every few pixels for a pair of green needles, and lay down pairs of side branches that
// grow, one after the other, once the stem is done. Everything a twig draws goes into the
// snapshot and its pixels into the surface map, so stars and snow rest on it and candles stand
// on the stems that came in from the sides.

#include "canvas.h"
#include "surface_map.h"
#include "vec2.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace rain {

// One straight stem or branch.
struct TwigSegment {
  int totalLength = 0;                // planned length when made: the needles taper over its last tenth
  Vec2 A;                             // origin the present growth is measured from
  Vec2 B;                             // tip
  Vec2 C;                             // unit step per frame
  Vec2 D;                             // where the last needle pair started
  int needleSize = 0;                 // base of the needle length
  int branchBudget = 0;               // -1: branches without limit (a stem); 0: never branches
  int remaining = 0;                  // how far the tip may get from A
  int branchSpacing = 0;              // growth from A after which the next branching happens
  std::int32_t cellCode = CELL_STEM;  // written into the map along the path
  Vec2 E;                             // start point, for the needle taper
};

inline constexpr int NoBranchSpacing = 1'000'000;

struct FirTwig {
  int tint = 0;              // colour offset of everything this slot draws
  int needleLength = 0;      // of the pair being drawn
  Vec2 N1;                   // direction of the first needle
  Vec2 Q;                    // its moving tip
  Vec2 N2;                   // direction of the second needle
  Vec2 S;                    // its moving tip
  bool needlePhase = false;  // needles are growing; the segment waits
  double period = Period;
  std::unique_ptr<TwigSegment> current;              // growing now
  std::deque<std::unique_ptr<TwigSegment>> pending;  // branches waiting, first in first out
  bool alive = false;
};

// A new slot: its tint is drawn from the generator here (-25 to 24, 25 rarely).
FirTwig NewFirTwig();

// One frame of one twig slot: an empty slot starts a twig at a random edge; then the twig
// either grows its needle pair by a pixel or grows its segment by a pixel. `area` is the update
// rectangle (the screen less its last row); all drawing goes into `snapshot`, none into
// `backBuffer`.
void UpdateTwig(FirTwig& twig, savers::Canvas& backBuffer, const savers::Rect& area, SurfaceMap& map,
                savers::Canvas& snapshot);

// Drops whatever the slot held and starts a stem at a random point of the left, right or
// bottom edge of `area`.
void StartTwig(FirTwig& twig, const savers::Rect& area);

// Paints the pixel the current segment's tip moves to next, and marks it in the map. A segment
// whose next pixel leaves `area` ends there and the next pending one takes over.
void GrowDraw(FirTwig& twig, const savers::Rect& area, SurfaceMap& map, savers::Canvas& snapshot);

// Moves the tip one step, unless a needle pair is due first. Ends the segment when its length
// is used up, and lays down a branch pair every branch spacing.
void GrowStep(FirTwig& twig);

// Starts a needle pair at the current tip.
void NeedleSetup(FirTwig& twig);

// Grows both needles of the pair by one pixel.
void NeedleStep(FirTwig& twig, const savers::Rect& area, SurfaceMap& map, savers::Canvas& snapshot);

// Queues two side branches from the current segment's tip, leaving it at about 72 degrees to
// either side, unless what is left of the segment is too short to share.
void Branch(FirTwig& twig);

}  // namespace rain
