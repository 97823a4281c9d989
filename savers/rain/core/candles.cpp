#include "candles.h"

#include "rain_random.h"

namespace rain {
namespace {

constexpr savers::Colour HolderEdge{200, 200, 155};
constexpr savers::Colour HolderFill{155, 155, 155};
constexpr savers::Colour HolderSpike{255, 255, 200};
constexpr savers::Colour BodyEdge{150, 0, 0};
constexpr savers::Colour BodyFill{200, 0, 0};
constexpr savers::Colour BodyCore{255, 0, 0};
constexpr savers::Colour TipColour{255, 0, 0};
constexpr savers::Colour OuterFlame{255, 220, 0};
constexpr savers::Colour MiddleFlame{255, 155, 0};
constexpr savers::Colour InnerFlame{255, 100, 0};

int FootX(const Candle& candle) { return static_cast<int>(candle.position.x); }
int FootY(const Candle& candle) { return static_cast<int>(candle.position.y); }

// The body's left edge for a body `height` high: the body is a quarter as wide as it is high.
int BodyLeft(const Candle& candle, int height) { return static_cast<int>(candle.position.x - 0.125 * height) + 1; }

void DrawJitter(Candle& candle, int count) {
  for (int i = 0; i < count; ++i) candle.jitter[static_cast<std::size_t>(i)] = signedRand(1);
}

// Two draws for the point, whether or not a candle may stand there.
void TryPlace(Candle& candle, const savers::Rect& area, const SurfaceMap& map) {
  const int x = scaledRand(area.right - area.left);
  const int y = scaledRand(area.bottom - area.top);
  if (!map.contains(x, y) || map.at(x, y) != CELL_STEM) return;
  candle.position = {static_cast<float>(x), static_cast<float>(y)};
  candle.alive = true;
  candle.fullHeight = (area.bottom - area.top) / 20;
  candle.height = 0;
  candle.tip = 0;
  candle.wick = 0;
  candle.state = CandleGrowing;
  candle.tipMax = candle.fullHeight / 8;
  candle.wickMax = candle.fullHeight / 8;
  candle.burnCounter = 0;
  candle.burnInterval = CandleBurnInterval;
  candle.holderSize = candle.fullHeight / 4;
  DrawJitter(candle, CandleJitterCount);
  candle.flameCounter = 0;
}

// The red body from `left` to `right`, `height` high, with a brighter core; the core keeps the
// dark edge pen.
void DrawBody(const Candle& candle, savers::Canvas& canvas, int left, int right, int height) {
  const int ty = FootY(candle);
  const savers::Pen edge{BodyEdge, 1};
  canvas.rectangle({left, ty - height, right, ty}, edge, BodyFill);
  const int inset = (right - left) / 4;
  canvas.rectangle({left + inset, ty - height, right - inset, ty}, edge, BodyCore);
}

// The pointed top: one row narrower on each side per row, above the body.
void DrawTipRows(const Candle& candle, savers::Canvas& canvas) {
  const int ty = FootY(candle);
  const int h = candle.height;
  const int left = BodyLeft(candle, h);
  const int right = left + h / 4;
  const savers::Pen pen{TipColour, 1};
  for (int i = 0; i < candle.tip; ++i) canvas.line({left + i, ty - h - i}, {right - i, ty - h - i}, pen);
}

void Holder(const Candle& candle, savers::Canvas& canvas) {
  const int s = candle.holderSize;
  const int tx = FootX(candle);
  const int ty = FootY(candle);
  const int left = static_cast<int>(candle.position.x - 0.5 * s) - 1;
  canvas.rectangle({left, ty - s, left + s + 2, ty}, {HolderEdge, 1}, HolderFill);
  canvas.line({tx, ty}, {tx, ty - s}, {HolderSpike, 2});
}

void GrowBody(Candle& candle, savers::Canvas& canvas) {
  const int left = BodyLeft(candle, candle.height);
  DrawBody(candle, canvas, left, left + candle.height / 4, candle.height);
  if (candle.height < candle.fullHeight) ++candle.height;
}

void GrowTip(Candle& candle, savers::Canvas& canvas) {
  if (candle.height < candle.fullHeight) return;
  DrawTipRows(candle, canvas);
  if (candle.tip < candle.tipMax) ++candle.tip;
}

// Grows once the top is complete; a wick at full length lights the candle.
void Wick(Candle& candle, savers::Canvas& canvas) {
  if (candle.tip < candle.tipMax && candle.state == CandleGrowing) return;
  const int tx = FootX(candle);
  const int base = FootY(candle) - candle.height - candle.tip;
  canvas.line({tx, base}, {tx, base - candle.wick}, {savers::Black, 1});
  if (candle.wick < candle.wickMax) {
    ++candle.wick;
  } else {
    candle.state = CandleBurning;
  }
}

void MeltTip(Candle& candle, savers::Canvas& canvas) {
  if (candle.tip == 0) return;
  DrawTipRows(candle, canvas);
  if (++candle.burnCounter > candle.burnInterval) {
    candle.burnCounter = 0;
    --candle.tip;
  }
}

// A burning body keeps the full width of a grown candle while it loses height. False once
// nothing is left: the slot is empty again.
bool BurnBody(Candle& candle, savers::Canvas& canvas) {
  if (candle.height == 0) {
    candle.alive = false;
    return false;
  }
  const int left = BodyLeft(candle, candle.fullHeight);
  DrawBody(candle, canvas, left, left + candle.fullHeight / 4, candle.height);
  if (++candle.burnCounter > candle.burnInterval) {
    if (candle.tip == 0) --candle.height;
    candle.burnCounter = 0;
  }
  return true;
}

void Flame(Candle& candle, savers::Canvas& canvas) {
  if (candle.flameCounter > 2) {
    DrawJitter(candle, 18);  // J18 and J19 stay as they were placed
    candle.flameCounter = 0;
  }
  ++candle.flameCounter;
  auto& j = candle.jitter;
  j[16] *= j[16];
  j[17] *= j[17];
  j[18] *= j[18];

  const int m = candle.fullHeight;
  const int bx = FootX(candle);
  const int by = FootY(candle) - candle.height - candle.tip;  // the wick's foot
  const int d10 = m / 10;
  const int d8 = m / 8;
  const savers::Point base{bx, by};
  const struct {
    savers::Pen pen;
    savers::Point points[6];
  } outlines[] = {
      {{OuterFlame, 2 + j[16]},
       {{bx + j[1] - d8, by - d10},
        {bx + j[2] - d8, by - d8},
        {bx, by + j[3] - m / 2},
        {bx + j[4] + d8, by - d8},
        {bx + j[5] + d8, by - d10},
        base}},
      {{MiddleFlame, 2 + j[17]},
       {{bx + j[6] - d10, by - d10},
        {bx + j[7] - d10, by - d8},
        {bx, by + j[8] - m / 3},
        {bx + j[9] + d10, by - d8},
        {bx + j[10] + d10, by - d10},
        base}},
      {{InnerFlame, 2 + j[18]},
       {{bx + j[11] - 1, by - d10},
        {bx + j[12] - 1, by - d8},
        {bx, by + j[13] - m / 4},
        {bx + j[14] + 1, by - d8},
        {bx + j[15] + 1, by - d10},
        base}},
  };
  for (const auto& outline : outlines) {
    canvas.moveTo(base);
    for (const savers::Point& point : outline.points) canvas.lineTo(point, outline.pen);
  }
}

}  // namespace

void UpdateCandle(Candle& candle, savers::Canvas& backBuffer, const savers::Rect& area, const SurfaceMap& map,
                  const savers::Canvas& /*snapshot: a candle leaves no trace*/) {
  if (!candle.alive) {
    TryPlace(candle, area, map);
    if (!candle.alive) return;
  }
  if (candle.state == CandleGrowing) {
    Wick(candle, backBuffer);
    GrowTip(candle, backBuffer);
    GrowBody(candle, backBuffer);
    Holder(candle, backBuffer);
  }
  // A candle that has just lit burns in the same frame.
  if (candle.state == CandleBurning) {
    Flame(candle, backBuffer);  // first, so the wick shows on top of it
    Wick(candle, backBuffer);
    MeltTip(candle, backBuffer);
    if (!BurnBody(candle, backBuffer)) return;
    Holder(candle, backBuffer);
  }
}

}  // namespace rain
