#include "candles.h"
#include "rain_random.h"
#include "raster_canvas.h"
#include "runtime_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace rain {
namespace {

constexpr savers::Colour HolderEdge{200, 200, 155};
constexpr savers::Colour HolderFill{155, 155, 155};
constexpr savers::Colour HolderSpike{255, 255, 200};
constexpr savers::Colour BodyEdge{150, 0, 0};
constexpr savers::Colour BodyFill{200, 0, 0};
constexpr savers::Colour Red{255, 0, 0};
constexpr savers::Colour OuterFlame{255, 220, 0};
constexpr savers::Colour MiddleFlame{255, 155, 0};
constexpr savers::Colour InnerFlame{255, 100, 0};
constexpr savers::Colour Snow{250, 250, 250};

// A screen of width x height: the update rectangle leaves out the last row.
struct Screen {
  int width;
  int height;
  SurfaceMap map{width, height};
  savers::RasterCanvas backBuffer{width, height};
  savers::RasterCanvas snapshot{width, height};

  Screen(int w, int h) : width(w), height(h) { snapshot.fillRect({0, 0, w, h}, Snow); }

  savers::Rect area() const { return {0, 0, width, height - 1}; }
  // One frame as the scene runs it: a fresh back buffer made from the snapshot.
  void frame(Candle& candle) {
    backBuffer.copyFrom(snapshot);
    UpdateCandle(candle, backBuffer, area(), map, snapshot);
  }
};

// The point an empty slot tries first after srand(seed).
savers::Point DrawnPoint(std::uint32_t seed, const savers::Rect& area) {
  runtime::srand(seed);
  const int x = scaledRand(area.right - area.left);
  const int y = scaledRand(area.bottom - area.top);
  return {x, y};
}

// A first seed whose drawn point leaves a margin of `margin` pixels to the map's sides and
// `above` pixels above it, so a whole candle fits.
std::uint32_t SeedForRoom(const Screen& screen, int margin, int above) {
  for (std::uint32_t seed = 1;; ++seed) {
    const savers::Point p = DrawnPoint(seed, screen.area());
    if (p.x >= margin && p.x < screen.width - margin && p.y >= above && p.y < screen.height - 1) return seed;
  }
}

// Places a candle in the first frame after srand(seed): the map holds a stem at the drawn point.
Candle PlaceAt(Screen& screen, std::uint32_t seed) {
  const savers::Point p = DrawnPoint(seed, screen.area());
  screen.map.set(p.x, p.y, CELL_STEM);
  runtime::srand(seed);
  Candle candle;
  screen.frame(candle);
  return candle;
}

// How many numbers `step` draws from the generator.
int DrawsIn(const std::function<void()>& step) {
  constexpr std::uint32_t Seed = 4711;
  runtime::srand(Seed);
  step();
  const std::array<int, 3> next{runtime::rand(), runtime::rand(), runtime::rand()};
  runtime::srand(Seed);
  std::vector<int> sequence;
  for (int i = 0; i < 200 + 3; ++i) sequence.push_back(runtime::rand());
  for (int n = 0; n < 200; ++n) {
    if (std::equal(next.begin(), next.end(), sequence.begin() + n)) return n;
  }
  return -1;
}

bool Untouched(const savers::RasterCanvas& canvas, savers::Colour colour) {
  return std::all_of(canvas.pixels().begin(), canvas.pixels().end(), [&](savers::Colour c) { return c == colour; });
}

TEST(Candle, ANewSlotIsEmpty) {
  const Candle candle;
  EXPECT_FALSE(candle.alive);
}

TEST(UpdateCandle, APlacedCandleTakesItsSizesFromTheUpdateHeight) {
  const struct {
    int screenHeight;
    int fullHeight, tipMax, holderSize;
  } cases[] = {
      {768, 38, 4, 9},    // update height 767
      {1080, 53, 6, 13},  // 1079
      {150, 7, 0, 1},     // 149
      {60, 2, 0, 0},      // 59
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenHeight);
    Screen screen(300, c.screenHeight);
    const std::uint32_t seed = 3;
    const savers::Point p = DrawnPoint(seed, screen.area());
    runtime::srand(seed);
    runtime::rand();
    runtime::rand();
    std::array<int, CandleJitterCount> jitter{};
    for (int& j : jitter) j = signedRand(1);

    const Candle candle = PlaceAt(screen, seed);
    ASSERT_TRUE(candle.alive);
    EXPECT_EQ(candle.position.x, static_cast<float>(p.x));
    EXPECT_EQ(candle.position.y, static_cast<float>(p.y));
    EXPECT_EQ(candle.fullHeight, c.fullHeight);
    EXPECT_EQ(candle.tipMax, c.tipMax);
    EXPECT_EQ(candle.wickMax, c.tipMax);
    EXPECT_EQ(candle.holderSize, c.holderSize);
    EXPECT_EQ(candle.burnInterval, 40);
    // J0..J19 in index order right after the point; a lit candle has squared J16..J18.
    if (candle.state == CandleGrowing) {
      EXPECT_EQ(candle.jitter, jitter);
    } else {
      EXPECT_EQ(std::vector(candle.jitter.begin(), candle.jitter.begin() + 16),
                std::vector(jitter.begin(), jitter.begin() + 16));
      EXPECT_EQ(candle.jitter[18], jitter[18] * jitter[18]);
      EXPECT_EQ(candle.jitter[19], jitter[19]);
    }
  }
}

TEST(UpdateCandle, WithoutAStemAtTheDrawnPointNothingIsPlacedOrDrawn) {
  // Every other kind of cell, and a map that is stem everywhere but where the point falls
  // off its right edge (rand() gives 32767, so x = W).
  constexpr std::uint32_t SeedDrawingRandMax = 4028364353u;
  const struct {
    std::int32_t fill;
    std::uint32_t seed;
  } cases[] = {
      {CELL_EMPTY, 1},  {CELL_WINDOW, 1}, {CELL_STAR, 1}, {CELL_BRANCH, 1},
      {CELL_NEEDLE, 1}, {CELL_LOGO, 1},   {CELL_SNOW, 1}, {CELL_STEM, SeedDrawingRandMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    Screen screen(200, 160);
    screen.map.fill({0, 0, 200, 160}, c.fill);
    Candle candle;
    if (c.fill == CELL_STEM) {
      runtime::srand(c.seed);
      ASSERT_EQ(runtime::rand(), runtime::RandMax);
      runtime::srand(c.seed);
      screen.frame(candle);
      EXPECT_FALSE(candle.alive);
      EXPECT_TRUE(Untouched(screen.backBuffer, Snow));
      continue;
    }
    runtime::srand(c.seed);
    for (int frame = 0; frame < 60; ++frame) {
      EXPECT_EQ(DrawsIn([&] { screen.frame(candle); }), 2);
      EXPECT_FALSE(candle.alive);
      EXPECT_TRUE(Untouched(screen.backBuffer, Snow));
    }
  }
}

TEST(UpdateCandle, AStemOnTheScreensLastRowCarriesACandle) {
  // The point's y reaches the update height only when rand() gives 32767: that row lies
  // below the update rectangle but still on the map.
  constexpr std::uint32_t SeedDrawingRandMaxSecond = 32638;
  Screen screen(200, 160);
  const savers::Point p = DrawnPoint(SeedDrawingRandMaxSecond, screen.area());
  ASSERT_EQ(p.y, 159);
  const Candle candle = PlaceAt(screen, SeedDrawingRandMaxSecond);
  EXPECT_TRUE(candle.alive);
}

TEST(UpdateCandle, TinyScreensCarryCandlesWithoutHarm) {
  // Update heights from -1 up: no body at all, and a candle that is gone in the frame it lit.
  for (const auto& [width, height] : {std::pair{0, 0}, {1, 1}, {3, 2}, {5, 21}, {40, 170}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    Screen screen(width, height);
    if (width > 0) screen.map.fill({0, 0, width, height}, CELL_STEM);
    runtime::srand(8);
    Candle candle;
    for (int frame = 0; frame < 400; ++frame) screen.frame(candle);
    EXPECT_TRUE(Untouched(screen.snapshot, Snow));
  }
}

TEST(UpdateCandle, OnA768HighScreenGrowsTopAndWickThenLightsInFrame47) {
  Screen screen(200, 768);
  Candle candle = PlaceAt(screen, 11);
  ASSERT_TRUE(candle.alive);
  EXPECT_EQ(candle.height, 1);  // the first frame draws a body 0 high
  int frame = 1;
  for (; frame < 38; ++frame) screen.frame(candle);
  EXPECT_EQ(candle.height, 38);
  EXPECT_EQ(candle.tip, 0);
  for (; frame < 42; ++frame) screen.frame(candle);
  EXPECT_EQ(candle.tip, 4);
  EXPECT_EQ(candle.wick, 0);
  for (; frame < 46; ++frame) screen.frame(candle);
  EXPECT_EQ(candle.wick, 4);
  EXPECT_EQ(candle.state, CandleGrowing);
  EXPECT_EQ(candle.flameCounter, 0);

  // Frame 47 lights it, and the burning steps run in it too: one flame frame, and the
  // melting top and the body each count one burning step.
  EXPECT_EQ(DrawsIn([&] { screen.frame(candle); }), 0);
  EXPECT_EQ(candle.state, CandleBurning);
  EXPECT_EQ(candle.flameCounter, 1);
  EXPECT_EQ(candle.burnCounter, 2);
  EXPECT_EQ(candle.height, 38);
  EXPECT_EQ(candle.tip, 4);
  EXPECT_EQ(candle.wick, 4);
}

TEST(UpdateCandle, ASmallCandleLightsWhenPlacedAndBurnsAwayAfter41Frames) {
  Screen screen(200, 150);  // update height 149: M = 7, no top, no wick
  Candle candle = PlaceAt(screen, 5);
  ASSERT_TRUE(candle.alive);
  EXPECT_EQ(candle.state, CandleBurning);
  EXPECT_EQ(candle.height, 1);  // grown by the growing steps, then burnt once
  EXPECT_EQ(candle.burnCounter, 1);
  EXPECT_EQ(candle.flameCounter, 1);
  for (int frame = 2; frame <= 40; ++frame) screen.frame(candle);
  EXPECT_EQ(candle.height, 1);
  screen.frame(candle);  // frame 41: the 41st burning step exceeds the interval
  EXPECT_TRUE(candle.alive);
  EXPECT_EQ(candle.height, 0);
  EXPECT_EQ(candle.burnCounter, 0);
  screen.frame(candle);
  EXPECT_FALSE(candle.alive);
  // That frame ends where the candle ends: flame and wick, but no holder.
  const auto& pixels = screen.backBuffer.pixels();
  EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(),
                          [](savers::Colour c) { return c == OuterFlame || c == MiddleFlame || c == InnerFlame; }));
  EXPECT_EQ(std::find(pixels.begin(), pixels.end(), HolderEdge), pixels.end());
  EXPECT_EQ(std::find(pixels.begin(), pixels.end(), HolderSpike), pixels.end());
  // The next frame is a placement attempt again: two draws.
  screen.map.fill({0, 0, 200, 150}, CELL_EMPTY);
  EXPECT_EQ(DrawsIn([&] { screen.frame(candle); }), 2);
}

TEST(UpdateCandle, TheTopMeltsOnTheSharedCounterThenTheBodyLosesAPixelEvery41Frames) {
  Screen screen(200, 768);
  Candle candle = PlaceAt(screen, 11);
  int frame = 1;
  while (candle.state == CandleGrowing) {
    screen.frame(candle);
    ++frame;
  }
  ASSERT_EQ(frame, 47);
  std::vector<int> tipMelts;
  std::vector<int> bodyBurns;
  int k = 1;  // burning frames, the lighting one first
  while (candle.alive && k < 5000) {
    const int tip = candle.tip;
    const int height = candle.height;
    screen.frame(candle);
    ++k;
    if (candle.tip < tip) tipMelts.push_back(k);
    if (candle.alive && candle.height < height) bodyBurns.push_back(k);
  }
  // While the top melts both steps count, so a row goes every 20 or 21 frames.
  EXPECT_EQ(tipMelts, (std::vector<int>{21, 62, 103, 144}));
  ASSERT_EQ(bodyBurns.size(), 38u);
  EXPECT_EQ(bodyBurns.front(), 184);
  for (std::size_t i = 1; i < bodyBurns.size(); ++i) EXPECT_EQ(bodyBurns[i] - bodyBurns[i - 1], 41);
  EXPECT_EQ(k, bodyBurns.back() + 1);  // the frame after the last pixel empties the slot
  EXPECT_FALSE(candle.alive);
}

TEST(UpdateCandle, TheFlameRedrawsJ0ToJ17EveryThirdFlameFrame) {
  Screen screen(200, 150);  // lights in its first frame
  Candle candle = PlaceAt(screen, 5);
  ASSERT_EQ(candle.state, CandleBurning);
  const int j18 = candle.jitter[18];
  const int j19 = candle.jitter[19];
  const int expected[] = {0, 0, 18, 0, 0, 18, 0, 0, 18};
  for (const int draws : expected) {
    EXPECT_EQ(DrawsIn([&] { screen.frame(candle); }), draws);
    for (const int i : {16, 17, 18}) EXPECT_TRUE(candle.jitter[i] == 0 || candle.jitter[i] == 1) << i;
    EXPECT_EQ(candle.jitter[18], j18);
    EXPECT_EQ(candle.jitter[19], j19);
    for (const int j : candle.jitter) EXPECT_TRUE(j >= -1 && j <= 1);
  }
}

TEST(UpdateCandle, DrawsHolderBodyTopWickAndThreeColouredFlameIntoTheBackBufferOnly) {
  Screen screen(400, 768);
  const std::uint32_t seed = SeedForRoom(screen, 20, 70);
  Candle candle = PlaceAt(screen, seed);
  while (candle.state == CandleGrowing) screen.frame(candle);  // the frame it lights
  EXPECT_TRUE(Untouched(screen.snapshot, Snow));

  const int px = static_cast<int>(candle.position.x);
  const int py = static_cast<int>(candle.position.y);
  const auto& j = candle.jitter;
  const auto at = [&](int dx, int dy) { return screen.backBuffer.pixel(px + dx, py + dy); };
  // The holder: 9 high, columns px-6..px+4 (trunc(px - 4.5) - 1 and 11 wide), with its
  // light spike two pixels wide at px-1..px.
  EXPECT_EQ(at(-6, -5), HolderEdge);
  EXPECT_EQ(at(4, -5), HolderEdge);
  EXPECT_EQ(at(-4, -9), HolderEdge);
  EXPECT_EQ(at(2, -5), HolderFill);
  EXPECT_EQ(at(0, -5), HolderSpike);
  EXPECT_EQ(at(-1, -5), HolderSpike);
  EXPECT_EQ(at(-7, -5), Snow);
  EXPECT_EQ(at(5, -5), Snow);
  // The body: columns px-4..px+4 (trunc(px - 4.75) + 1 and 9 wide), 38 high above the
  // foot, a dark edge, a lighter band, and a core inset by 2 with its own dark edge.
  const savers::Colour row[] = {Snow, BodyEdge, BodyFill, BodyEdge, Red, Red, Red, BodyEdge, BodyFill, BodyEdge, Snow};
  for (int dx = -5; dx <= 5; ++dx) EXPECT_EQ(at(dx, -20), row[dx + 5]) << dx;
  EXPECT_EQ(at(0, -38), BodyEdge);  // the top edge, drawn after the melting top's first row
  // The top: three more rows, each one pixel narrower at both ends.
  EXPECT_EQ(at(-3, -39), Red);
  EXPECT_EQ(at(3, -39), Red);
  EXPECT_EQ(at(-4, -39), Snow);
  EXPECT_EQ(at(1, -41), Red);
  // The black wick from the top's foot, 4 long, over the flame.
  for (int dy = -42; dy >= -45; --dy) EXPECT_EQ(at(0, dy), savers::Black) << dy;
  // The three flames' points: outer M/2, middle M/3, inner M/4 above the wick's foot.
  const int by = -42;
  EXPECT_EQ(at(0, by + j[3] - 19), OuterFlame);
  EXPECT_EQ(at(0, by + j[8] - 12), MiddleFlame);
  EXPECT_EQ(at(0, by + j[13] - 9), InnerFlame);
  EXPECT_EQ(at(0, by - 23), Snow);
}

TEST(UpdateCandle, TheWickStandsOnTheMeltingTop) {
  Screen screen(400, 768);
  Candle candle = PlaceAt(screen, SeedForRoom(screen, 20, 70));
  while (candle.alive && (candle.state == CandleGrowing || candle.tip == candle.tipMax)) screen.frame(candle);
  ASSERT_EQ(candle.tip, 3);
  screen.frame(candle);
  const int px = static_cast<int>(candle.position.x);
  const int py = static_cast<int>(candle.position.y);
  // Foot of the wick: 38 of body and 3 rows of top above the candle's foot.
  for (int dy = -41; dy >= -44; --dy) EXPECT_EQ(screen.backBuffer.pixel(px, py + dy), savers::Black) << dy;
}

// Keeps the moves and lines drawn, with their pens.
class DrawingLog final : public savers::Canvas {
 public:
  struct Step {
    savers::Point to;
    int penWidth;  // 0 for a move
    savers::Colour colour;
    friend bool operator==(const Step&, const Step&) = default;
  };
  std::vector<Step> steps;

  int width() const override { return 1000; }
  int height() const override { return 1000; }
  void setPixel(int, int, savers::Colour) override {}
  void fillRect(const savers::Rect&, savers::Colour) override {}
  void rectangle(const savers::Rect&, const savers::Pen&, savers::Colour) override {}
  void moveTo(savers::Point to) override { steps.push_back({to, 0, {}}); }
  void lineTo(savers::Point to, const savers::Pen& pen) override { steps.push_back({to, pen.width, pen.colour}); }
  void copyFrom(const savers::Canvas&) override {}
};

TEST(UpdateCandle, TheFlameIsThreeOutlinesThroughTheJitteredPoints) {
  Candle candle;
  candle.alive = true;
  candle.state = CandleBurning;
  candle.fullHeight = 40;  // d10 = 4, d8 = 5; tips 20, 13 and 10 high
  candle.height = 10;
  candle.tip = 2;
  candle.tipMax = candle.wickMax = candle.wick = 5;
  candle.flameCounter = 1;  // no new jitter this frame
  candle.position = {100.0f, 200.0f};
  // Jitter far larger than it ever is, so that each point shows which J it took.
  for (int i = 0; i < 16; ++i) candle.jitter[static_cast<std::size_t>(i)] = 1000 * i;
  candle.jitter[16] = -1;  // widths 2 + J * J
  candle.jitter[17] = 0;
  candle.jitter[18] = 1;
  SurfaceMap map(400, 400);
  savers::RasterCanvas snapshot(1, 1);
  DrawingLog log;
  UpdateCandle(candle, log, {0, 0, 400, 400}, map, snapshot);

  const savers::Point foot{100, 188};  // the wick's foot: body 10 and top 2 above 200
  const auto outline = [&](int width, savers::Colour colour, std::array<savers::Point, 5> points) {
    std::vector<DrawingLog::Step> steps{{foot, 0, {}}};
    for (const savers::Point& point : points) steps.push_back({point, width, colour});
    steps.push_back({foot, width, colour});
    return steps;
  };
  std::vector<DrawingLog::Step> expected;
  for (const auto& part :
       {outline(3, OuterFlame,
                {{{1100 - 5, 184}, {2100 - 5, 183}, {100, 3188 - 20}, {4100 + 5, 183}, {5100 + 5, 184}}}),
        outline(2, MiddleFlame,
                {{{6100 - 4, 184}, {7100 - 4, 183}, {100, 8188 - 13}, {9100 + 4, 183}, {10100 + 4, 184}}}),
        outline(3, InnerFlame,
                {{{11100 - 1, 184}, {12100 - 1, 183}, {100, 13188 - 10}, {14100 + 1, 183}, {15100 + 1, 184}}})}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  ASSERT_GE(log.steps.size(), expected.size());
  EXPECT_EQ(std::vector(log.steps.begin(), log.steps.begin() + static_cast<long>(expected.size())), expected);
}

TEST(UpdateCandle, ABurningCandleKeepsTheFullWidthWhileItsBodyShrinks) {
  Screen screen(400, 768);
  const std::uint32_t seed = SeedForRoom(screen, 20, 70);
  Candle candle = PlaceAt(screen, seed);
  while (candle.alive && (candle.state == CandleGrowing || candle.height > 20)) screen.frame(candle);
  ASSERT_EQ(candle.tip, 0);
  screen.frame(candle);
  const int px = static_cast<int>(candle.position.x);
  const int py = static_cast<int>(candle.position.y);
  const auto at = [&](int dx, int dy) { return screen.backBuffer.pixel(px + dx, py + dy); };
  // About 20 high now, and still as wide as the grown candle: columns px-4..px+4.
  const savers::Colour row[] = {Snow, BodyEdge, BodyFill, BodyEdge, Red, Red, Red, BodyEdge, BodyFill, BodyEdge, Snow};
  for (int dx = -5; dx <= 5; ++dx) EXPECT_EQ(at(dx, -15), row[dx + 5]) << dx;
  EXPECT_TRUE(Untouched(screen.snapshot, Snow));
}

}  // namespace
}  // namespace rain
