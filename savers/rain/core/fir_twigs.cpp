#include "fir_twigs.h"

#include "rain_random.h"
#include "runtime_random.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace rain {
namespace {

int Trunc(double value) { return static_cast<int>(value); }

// RGB keeps the low byte of each part, as the saver's colour macro does.
savers::Colour Rgb(int r, int g, int b) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// The segment that is done makes way for the first queued one; with none left the slot empties.
void NextSegment(FirTwig& twig) {
  twig.current.reset();
  if (twig.pending.empty()) {
    twig.alive = false;
    return;
  }
  twig.current = std::move(twig.pending.front());
  twig.pending.pop_front();
}

// A dot of the pen's width: a line from the point to itself.
void Dot(savers::Canvas& canvas, savers::Point at, const savers::Pen& pen) { canvas.line(at, at, pen); }

}  // namespace

FirTwig NewFirTwig() {
  FirTwig twig;
  twig.tint = scaledRand(50) - 25;
  return twig;
}

void StartTwig(FirTwig& twig, const savers::Rect& area) {
  twig.needlePhase = false;
  twig.current.reset();
  twig.pending.clear();

  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  auto g = std::make_unique<TwigSegment>();
  // 64-bit products: the saver's 32-bit ones only overflow for sizes no screen has.
  g->B.y = static_cast<float>(static_cast<std::int64_t>(runtime::rand()) * height) * (1.0f / 32767);
  g->B.x = static_cast<float>(static_cast<std::int64_t>(runtime::rand()) * width) * (1.0f / 32767);
  const auto theta = static_cast<float>(runtime::rand() * twig.period * (0.25 / 32767) - twig.period * 0.125);
  g->remaining = static_cast<int>(static_cast<std::int64_t>(runtime::rand()) * (width / 4) / 32767) + width / 8;
  // The random point stays the last needle start, so the first step lays a pair at the edge.
  g->D = g->B;

  const int u = scaledRand(1000);
  const auto cosTheta = static_cast<float>(std::cos(static_cast<double>(theta)));
  const auto sinTheta = static_cast<float>(std::sin(static_cast<double>(theta)));
  if (u < 250) {
    g->C = {-cosTheta, sinTheta};
    g->B.x = static_cast<float>(width);
    g->cellCode = CELL_STEM;
  } else if (u < 500) {
    g->C = {cosTheta, sinTheta};
    g->B.x = 0.0f;
    g->cellCode = CELL_STEM;
  } else {
    g->C = {sinTheta, -cosTheta};
    g->B.y = static_cast<float>(height);
    g->cellCode = CELL_BRANCH;
  }

  g->A = g->B;
  g->branchBudget = -1;
  g->branchSpacing = width / 24 + Trunc(std::fabs(spreadRand(100, 10)));
  g->needleSize = g->branchSpacing;
  g->totalLength = g->remaining;
  g->E = g->B;
  twig.current = std::move(g);
  twig.alive = true;
}

void GrowDraw(FirTwig& twig, const savers::Rect& area, SurfaceMap& map, savers::Canvas& snapshot) {
  if (!twig.current) {
    twig.alive = false;
    return;
  }
  const TwigSegment& g = *twig.current;
  const int c = twig.tint + scaledRand(40) - 20;
  const savers::Pen brown{Rgb(150 + c, 100 + c, 50 + c), 3};
  const savers::Point e{Trunc(g.B.x + g.C.x), Trunc(g.B.y + g.C.y)};
  snapshot.line({Trunc(g.B.x), Trunc(g.B.y)}, e, brown);
  if (area.contains(e.x, e.y)) {
    map.set(e.x, e.y, g.cellCode);
  } else {
    NextSegment(twig);
  }
}

void GrowStep(FirTwig& twig) {
  if (!twig.current) {
    twig.alive = false;
    return;
  }
  TwigSegment& g = *twig.current;
  const float u = spreadRand(10, 20);
  if (dist(g.B, g.D) > u + 6) {
    NeedleSetup(twig);
    return;
  }
  g.B = g.B + g.C;
  const float grown = dist(g.A, g.B);
  if (grown > static_cast<float>(g.remaining)) {
    NextSegment(twig);
    return;
  }
  if (grown < static_cast<float>(g.branchSpacing) || g.branchBudget == 0) return;
  Branch(twig);
}

void NeedleSetup(FirTwig& twig) {
  TwigSegment& g = *twig.current;
  g.D = g.B;
  twig.needleLength = g.needleSize * 6 / 13;
  twig.needleLength = twig.needleLength + Trunc(spreadRand(20, static_cast<float>(twig.needleLength)));

  // Over the last tenth of its planned length a segment carries shorter needles at narrower
  // angles, so its end comes to a point.
  double m = 1;
  const float fromStart = dist(g.B, g.E);
  if (static_cast<float>(g.totalLength / 10) > static_cast<float>(g.totalLength) - fromStart) {
    m = (fromStart / static_cast<float>(g.totalLength) - 0.9) * 8 + 1;
    twig.needleLength = Trunc(twig.needleLength * 0.75);
  }
  if (twig.needleLength > g.totalLength) twig.needleLength = g.totalLength;

  const float j1 = spreadRand(100, 1);
  twig.Q = g.B + (j1 * j1) * g.C;
  const float j2 = spreadRand(100, 1);
  twig.S = g.B + (j2 * j2) * g.C;

  const double alpha = (twig.period / 6) / m;
  twig.N1 = rotate(g.C, -alpha);
  twig.N2 = rotate(g.C, +alpha);
  twig.needlePhase = true;
}

void NeedleStep(FirTwig& twig, const savers::Rect& area, SurfaceMap& map, savers::Canvas& snapshot) {
  if (!twig.current) {
    // A pair only grows on a segment; a slot that lost its segment has nothing to wait for.
    twig.needlePhase = false;
    return;
  }
  const int g1 = Trunc(spreadRand(100, 30));
  const savers::Pen dark{Rgb(0, 100 + twig.tint + g1, 0), 2};
  const int g2 = Trunc(spreadRand(100, 30));
  const savers::Pen light{Rgb(0, 170 + twig.tint + g2, 0), 2};

  const savers::Point p1{Trunc(twig.Q.x - 3 * twig.N1.y), Trunc(twig.Q.y - 3 * twig.N1.x + 1)};
  const savers::Point p2{Trunc(twig.S.x - 3 * twig.N2.y), Trunc(twig.S.y - 3 * twig.N2.x + 1)};
  Dot(snapshot, p1, dark);
  Dot(snapshot, p2, dark);
  Dot(snapshot, {Trunc(twig.Q.x - twig.N1.y), Trunc(twig.Q.y - twig.N1.x + 1)}, light);
  Dot(snapshot, {Trunc(twig.S.x - twig.N2.y), Trunc(twig.S.y - twig.N2.x + 1)}, light);

  if (area.contains(p1.x, p1.y)) map.set(p1.x, p1.y, CELL_NEEDLE);
  const savers::Point s{Trunc(twig.S.x), Trunc(twig.S.y)};
  if (area.contains(s.x, s.y)) map.set(s.x, s.y, CELL_NEEDLE);

  twig.Q = twig.Q + twig.N1;
  twig.S = twig.S + twig.N2;
  if (dist(twig.current->B, twig.Q) > static_cast<float>(twig.needleLength)) twig.needlePhase = false;
}

void Branch(FirTwig& twig) {
  TwigSegment& p = *twig.current;
  const int share = (p.remaining - Trunc(dist(p.A, p.B))) / 2;
  if (share < 5) return;  // too short to share: the segment just runs out

  auto s1 = std::make_unique<TwigSegment>();
  auto s2 = std::make_unique<TwigSegment>();
  s1->remaining = share;
  const auto turn = static_cast<float>(twig.period);
  const float a1 = spreadRand(2, turn);
  const float a2 = spreadRand(2, turn);
  s1->C = rotate(p.C, -(0.2 * twig.period + a1));
  const float k1 = spreadRand(100, 5);
  const float k2 = spreadRand(100, 5);
  s1->B = p.B + k1 * p.C;
  s2->remaining = share;
  s2->C = rotate(p.C, -(a2 - 0.2 * twig.period));
  s2->B = p.B + k2 * p.C;

  // Both measure their growth from the first one's start.
  s1->A = s1->B;
  s2->A = s1->B;
  const int budget = p.branchBudget < 0 ? 0 : p.branchBudget / 2;
  for (TwigSegment* s : {s1.get(), s2.get()}) {
    s->branchBudget = budget;
    s->branchSpacing = budget == 0 ? NoBranchSpacing : s->remaining / budget;
    s->needleSize = p.branchSpacing;
  }
  s1->remaining = s1->remaining + Trunc(spreadRand(20, static_cast<float>(s1->remaining)));
  // The second one's spread is scaled by the first one's new length.
  s2->remaining = s2->remaining + Trunc(spreadRand(20, static_cast<float>(s1->remaining)));
  for (TwigSegment* s : {s1.get(), s2.get()}) {
    s->cellCode = CELL_BRANCH;
    s->totalLength = s->remaining;
    s->E = p.B;
  }

  p.remaining = p.remaining - Trunc(dist(p.A, p.B));
  p.A = p.B;
  p.branchBudget = p.branchBudget - 1;

  twig.pending.push_back(std::move(s2));
  twig.pending.push_back(std::move(s1));
}

void UpdateTwig(FirTwig& twig, savers::Canvas& /*backBuffer*/, const savers::Rect& area, SurfaceMap& map,
                savers::Canvas& snapshot) {
  if (!twig.alive) StartTwig(twig, area);
  if (twig.needlePhase) {
    NeedleStep(twig, area, map, snapshot);
  } else {
    GrowDraw(twig, area, map, snapshot);
    GrowStep(twig);
  }
}

}  // namespace rain
