#include "falling_stars.h"
#include "raster_canvas.h"
#include "runtime_random.h"
#include "tests/forwarding_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace rain {
namespace {

constexpr int W = 40;
constexpr int H = 30;
constexpr savers::Rect Area{0, 0, W, H - 1};  // the update rectangle: the last row is left out

// Every chance 100 %: a star rests wherever a rule lets it (unless rand() gives 32767, which
// these seeds never do at the moments that matter).
constexpr StarChances Certain{100, 100, 0, 100};
constexpr StarChances Never{0, 0, 0, 0};

bool Painted(const savers::RasterCanvas& canvas) {
  return std::any_of(canvas.pixels().begin(), canvas.pixels().end(),
                     [](savers::Colour c) { return c != savers::Black; });
}

struct Field {
  SurfaceMap map{W, H};
  savers::RasterCanvas backBuffer{W, H};
  savers::RasterCanvas snapshot{W, H};

  void step(Star& star, const StarChances& chances) { UpdateStar(star, backBuffer, Area, map, snapshot, chances); }
};

Star FallingStar(int x, int y, int dx, int dy) {
  Star star;
  star.alive = true;
  star.size = 2;
  star.phaseStep = 0.15f;
  star.x = x;
  star.y = y;
  star.dx = dx;
  star.dy = dy;
  return star;
}

TEST(UpdateStar, RestsWhereItCrossesAWindowBorderWithChance100) {
  runtime::srand(7);
  Field field;
  field.map.fill({0, 10, W, 20}, CELL_WINDOW);
  Star star = FallingStar(10, 5, 0, 1);
  for (int frame = 0; frame < 4; ++frame) field.step(star, Certain);
  EXPECT_FALSE(star.settled);
  EXPECT_FALSE(Painted(field.snapshot));

  field.step(star, Certain);  // from row 9 onto the window's top row 10
  EXPECT_TRUE(star.settled);
  EXPECT_EQ(star.x, 10);
  EXPECT_EQ(star.y, 8);  // one pixel above its painted image at row 9
  EXPECT_EQ(star.dx, 0);
  EXPECT_EQ(star.dy, 0);
  EXPECT_EQ(field.map.at(10, 8), CELL_STAR);
  EXPECT_TRUE(Painted(field.snapshot));
  EXPECT_EQ(field.snapshot.pixel(10 - 3, 9), star.colour);  // the left end of the horizontal arm
}

TEST(UpdateStar, RestsWhereItLeavesAWindowAtItsBottom) {
  runtime::srand(7);
  Field field;
  field.map.fill({0, 10, W, 20}, CELL_WINDOW);
  Star star = FallingStar(10, 15, 1, 2);
  field.step(star, Certain);  // (11, 17)
  field.step(star, Certain);  // (12, 19), the window's last row
  EXPECT_FALSE(star.settled);
  field.step(star, Certain);  // (13, 21): out of the window
  EXPECT_TRUE(star.settled);
  EXPECT_EQ(star.x, 12);
  EXPECT_EQ(star.y, 18);
  EXPECT_EQ(field.map.at(12, 18), CELL_STAR);
}

TEST(UpdateStar, WithBothChancesZeroFallsThroughWindowsAndPilesAndLeaves) {
  runtime::srand(7);
  Field field;
  field.map.fill({0, 10, W, 20}, CELL_WINDOW);
  field.map.set(10, 22, CELL_STAR);
  Star star = FallingStar(10, 5, 0, 1);
  int frames = 0;
  while (star.alive && frames < 100) {
    field.step(star, Never);
    ++frames;
  }
  EXPECT_FALSE(star.alive);
  EXPECT_FALSE(star.settled);
  EXPECT_EQ(star.y, H - 1);  // the screen's last row is outside the update rectangle
  EXPECT_EQ(frames, H - 1 - 5);
  EXPECT_FALSE(Painted(field.snapshot));
}

TEST(UpdateStar, OnAPileSlidesRightThenLeftElseRests) {
  const struct {
    bool starLeft, starRight;
    int x, y, dy;
    bool settled;
  } cases[] = {
      {false, false, 11, 9, 1, false},  // right is free
      {false, true, 9, 9, 1, false},    // only left is free
      {true, true, 10, 7, 0, true},     // both taken: rests where it was
  };
  for (const auto& c : cases) {
    runtime::srand(7);
    Field field;
    field.map.set(10, 10, CELL_STAR);
    if (c.starLeft) field.map.set(9, 10, CELL_STAR);
    if (c.starRight) field.map.set(11, 10, CELL_STAR);
    Star star = FallingStar(10, 7, 0, 3);
    field.step(star, Certain);
    EXPECT_EQ(star.x, c.x);
    EXPECT_EQ(star.y, c.y);
    EXPECT_EQ(star.dx, 0);
    EXPECT_EQ(star.dy, c.dy);
    EXPECT_EQ(star.settled, c.settled);
    // Resting on the pile paints the star where it was and marks the cell above the hit one.
    EXPECT_EQ(Painted(field.snapshot), c.settled);
    if (c.settled) {
      EXPECT_EQ(field.map.at(10, 9), CELL_STAR);
    }
  }
}

TEST(UpdateStar, ANeighbourOutsideTheScreenIsNoWayOff) {
  runtime::srand(7);
  Field field;
  field.map.set(W - 1, 10, CELL_STAR);
  field.map.set(W - 2, 10, CELL_STAR);
  Star star = FallingStar(W - 1, 9, 0, 1);
  field.step(star, Certain);
  EXPECT_TRUE(star.settled);
}

TEST(UpdateStar, RestsOnATwigOnlyWhereItStepsOffATwigPixel) {
  // A fast star whose step jumps over a one-pixel twig line never sees it.
  runtime::srand(7);
  Field field;
  field.map.fill({0, 10, W, 11}, CELL_BRANCH);
  Star fast = FallingStar(10, 6, 0, 6);
  field.step(fast, Certain);
  EXPECT_EQ(fast.y, 12);
  EXPECT_FALSE(fast.settled);

  // One that lands on it rests when it steps off, in the next frame.
  Star landing = FallingStar(10, 4, 0, 6);
  field.step(landing, Certain);
  EXPECT_EQ(landing.y, 10);
  EXPECT_FALSE(landing.settled);
  field.step(landing, Certain);
  EXPECT_TRUE(landing.settled);
  EXPECT_EQ(landing.y, 9);
  EXPECT_EQ(field.map.at(10, 9), CELL_STAR);
}

TEST(UpdateStar, TheFirstRuleThatAppliesDecides) {
  // A seed whose first draw makes r = 0, so every chance of 1 or more comes true.
  std::uint32_t seed = 0;
  for (;; ++seed) {
    runtime::srand(seed);
    if (runtime::rand() * 100 / 32767 == 0) break;
  }
  enum class Outcome { FallsOn, Slides, Rests };
  const struct {
    std::int32_t previous, cell;
    StarChances chances;
    Outcome outcome;
  } cases[] = {
      {CELL_EMPTY, CELL_STAR, {1, 0, 0, 0}, Outcome::FallsOn},  // (1 + 0) / 2 is 0
      {CELL_EMPTY, CELL_STAR, {1, 1, 0, 0}, Outcome::Slides},
      {CELL_STAR, CELL_STAR, {0, 2, 0, 0}, Outcome::Slides},         // a pile comes before "same ground"
      {CELL_BRANCH, CELL_WINDOW, {0, 100, 0, 0}, Outcome::FallsOn},  // stepping off a twig is a twig matter
      {CELL_NEEDLE, CELL_WINDOW, {1, 0, 0, 0}, Outcome::Rests},
      {CELL_STEM, CELL_EMPTY, {1, 0, 0, 0}, Outcome::Rests},
      {CELL_LOGO, CELL_LOGO, {100, 100, 0, 0}, Outcome::FallsOn},
      {CELL_SNOW, CELL_WINDOW, {100, 100, 0, 100}, Outcome::FallsOn},
      {CELL_WINDOW, CELL_LOGO, {0, 100, 0, 0}, Outcome::FallsOn},
      {CELL_WINDOW, CELL_LOGO, {0, 0, 0, 1}, Outcome::Rests},
      {CELL_WINDOW, CELL_EMPTY, {0, 1, 0, 0}, Outcome::Rests},
  };
  for (const auto& c : cases) {
    runtime::srand(seed);
    Field field;
    field.map.set(10, 7, c.previous);
    field.map.set(10, 10, c.cell);
    Star star = FallingStar(10, 7, 0, 3);
    field.step(star, c.chances);
    const Outcome outcome = star.settled ? Outcome::Rests : star.x == 11 ? Outcome::Slides : Outcome::FallsOn;
    EXPECT_EQ(outcome, c.outcome) << "from " << c.previous << " onto " << c.cell;
  }
}

TEST(UpdateStar, RestingOnTheLogoUncoversItsCell) {
  runtime::srand(7);
  Field field;
  field.map.fill({5, 10, 15, 14}, CELL_LOGO);
  Star star = FallingStar(10, 9, 0, 2);  // lands on the logo's second row
  field.step(star, Certain);
  EXPECT_TRUE(star.settled);
  EXPECT_EQ(star.y, 8);
  EXPECT_EQ(field.map.at(10, 8), CELL_STAR);

  Star inside = FallingStar(11, 11, 0, 1);  // rests with the cell above its image on the logo
  field.step(inside, Certain);
  EXPECT_TRUE(inside.settled);
  EXPECT_EQ(field.map.at(11, 10), CELL_EMPTY);
}

TEST(UpdateStar, FallsThroughSnow) {
  runtime::srand(7);
  Field field;
  field.map.fill({0, 10, W, 12}, CELL_SNOW);
  Star star = FallingStar(10, 8, 0, 1);
  for (int frame = 0; frame < 6; ++frame) field.step(star, Certain);
  EXPECT_FALSE(star.settled);
  EXPECT_EQ(star.y, 14);
}

TEST(UpdateStar, ARestingStarIsDrawnForAgesOneTo201) {
  runtime::srand(11);
  Field field;
  Star star = FallingStar(10, 10, 0, 0);
  star.settled = true;
  int drawnFrames = 0;
  for (int frame = 1; frame <= 201; ++frame) {
    field.backBuffer.fillRect({0, 0, W, H}, savers::Black);
    field.step(star, Never);
    EXPECT_EQ(star.age, frame);
    if (Painted(field.backBuffer)) ++drawnFrames;
  }
  EXPECT_EQ(drawnFrames, 201);
  EXPECT_FALSE(star.alive);

  // The next frame is a spawn attempt: three draws, and (for this seed) no new star.
  runtime::srand(11);
  runtime::rand();
  runtime::rand();
  runtime::rand();
  const int fourth = runtime::rand();
  runtime::srand(11);
  field.backBuffer.fillRect({0, 0, W, H}, savers::Black);
  field.step(star, Never);
  EXPECT_FALSE(star.alive);
  EXPECT_FALSE(Painted(field.backBuffer));
  EXPECT_EQ(runtime::rand(), fourth);
}

TEST(UpdateStar, NewStarsStartAtTheTopAboutOnceInAHundredFrames) {
  runtime::srand(3);
  Field field;
  int started = 0, silver = 0;
  for (int attempt = 0; attempt < 20000; ++attempt) {
    Star star;
    field.step(star, {10, 30, 50, 3});
    if (!star.alive && star.y == 0) continue;
    ++started;
    silver += star.silver ? 1 : 0;
    EXPECT_GE(star.dx, -2);
    EXPECT_LE(star.dx, 2);
    EXPECT_GE(star.dy, 1);
    EXPECT_LE(star.dy, 7);
    EXPECT_GE(star.size, 2);
    EXPECT_LE(star.size, 6);
    EXPECT_GE(star.y - star.dy, 0);  // started in rows 0..10 and moved once
    EXPECT_LE(star.y - star.dy, 10);
    EXPECT_GE(star.phaseStep, 0.1f);
    EXPECT_LE(star.phaseStep, 0.2f);
  }
  EXPECT_NEAR(started, 200, 60);
  EXPECT_NEAR(silver, started / 2, started / 4);
}

TEST(UpdateStar, ANewStarTakesItsDrawsInOrder) {
  // A seed whose third draw lets the star start, away from the side edges.
  std::uint32_t seed = 0;
  for (;; ++seed) {
    runtime::srand(seed);
    const int sx = runtime::rand() * W / 32767;
    runtime::rand();
    if (runtime::rand() * 100 / 32767 >= 99 && sx >= 2 && sx < W - 2) break;
  }
  runtime::srand(seed);
  int draws[11];
  for (int& draw : draws) draw = runtime::rand();

  runtime::srand(seed);
  Field field;
  Star star;
  field.step(star, {10, 30, 50, 3});
  ASSERT_TRUE(star.alive);
  const int dx = draws[3] * 4 / 32767 - 2;
  const int dy = draws[4] * 6 / 32767 + 1;
  EXPECT_EQ(star.x, draws[0] * W / 32767 + dx);
  EXPECT_EQ(star.y, draws[1] * 10 / 32767 + dy);
  EXPECT_EQ(star.dx, dx);
  EXPECT_EQ(star.dy, dy);
  // Drawn once since: the phase has taken one step.
  const float step = static_cast<float>(draws[6] * (0.1 / 32767) + 0.1);
  EXPECT_FLOAT_EQ(star.phaseStep, step);
  EXPECT_FLOAT_EQ(star.phase, static_cast<float>(draws[5] * Period * (1.0 / 32767)) + step);
  EXPECT_EQ(star.size, draws[7] * 4 / 32767 + 2);
  EXPECT_EQ(star.silver, draws[8] * 100 / 32767 < 50);
  EXPECT_FALSE(star.settled);
  // The falling star then takes one draw for its landing test, and no more.
  EXPECT_EQ(runtime::rand(), draws[10]);
}

using savers::test_support::ForwardingCanvas;

TEST(UpdateStars, TheMemoryCanvasGetsTheSameStarsAsTheLineCalls) {
  // Resting stars of every size and twinkle drawn at every position in and around a small
  // canvas, so their arms run inside it, across its edges and beyond them.
  for (int size = 2; size <= 6; ++size) {
    for (const float phase : {0.0f, 0.4f, 1.5708f, 2.9f, 3.3f, 4.7124f, 6.0f}) {
      std::vector<Star> stars;
      for (int x = -9; x <= 25; ++x) {
        for (int y = -9; y <= 22; ++y) {
          Star star = FallingStar(x, y, 0, 0);
          star.settled = true;
          star.size = size;
          star.phase = phase;
          star.silver = (x + y) % 2 == 0;
          stars.push_back(star);
        }
      }
      std::vector<Star> throughCalls = stars;
      SurfaceMap map{16, 13};
      savers::RasterCanvas snapshot(16, 13);
      savers::RasterCanvas direct(16, 13);
      savers::RasterCanvas forwarded(16, 13);
      ForwardingCanvas through(forwarded);
      // Each star draws over the ones before it, so every pixel holds the last star's colour.
      UpdateStars(stars, direct, {0, 0, 16, 12}, map, snapshot, Never);
      UpdateStars(throughCalls, through, {0, 0, 16, 12}, map, snapshot, Never);
      ASSERT_TRUE(direct.pixels() == forwarded.pixels()) << "size " << size << " phase " << phase;
      EXPECT_EQ(direct.currentPoint(), forwarded.currentPoint());
      for (std::size_t i = 0; i < stars.size(); ++i) {
        ASSERT_EQ(stars[i].colour, throughCalls[i].colour);
        ASSERT_EQ(stars[i].phase, throughCalls[i].phase);
      }
    }
  }
}

TEST(DrawStar, ColourFollowsTheTwinkle) {
  const struct {
    bool silver;
    float phase;
    savers::Colour colour;
  } cases[] = {
      {false, std::numbers::pi_v<float> / 2, {255, 215, 80}},
      {true, std::numbers::pi_v<float> / 2, {215, 215, 235}},
      {false, 0.0f, {150, 110, 80}},
      {true, 3 * std::numbers::pi_v<float> / 2, {215, 215, 235}},
  };
  for (const auto& c : cases) {
    savers::RasterCanvas canvas(20, 20);
    Star star = FallingStar(0, 0, 0, 0);
    star.silver = c.silver;
    star.phase = c.phase;
    DrawStar(star, canvas, 10, 10);
    EXPECT_EQ(star.colour, c.colour);
    EXPECT_EQ(canvas.pixel(7, 10), c.colour);  // the horizontal arm starts at cx - S - 1
    EXPECT_FLOAT_EQ(star.phase, c.phase + 0.15f);
  }
}

TEST(DrawStar, ThePhaseWrapsPastThePeriod) {
  savers::RasterCanvas canvas(20, 20);
  Star star = FallingStar(0, 0, 0, 0);
  star.phase = 6.2f;
  DrawStar(star, canvas, 10, 10);
  EXPECT_NEAR(star.phase, 6.35 - Period, 1e-5);
}

TEST(DrawStar, TheShapeAtFullSwing) {
  // size 2, s = 1: a = 3, b = 4.
  savers::RasterCanvas canvas(20, 20);
  Star star = FallingStar(0, 0, 0, 0);
  star.phase = std::numbers::pi_v<float> / 2;
  DrawStar(star, canvas, 10, 10);
  const auto on = [&](int x, int y) { return canvas.pixel(x, y) != savers::Black; };
  EXPECT_TRUE(on(10, 7));   // vertical arm from cy - a
  EXPECT_TRUE(on(10, 13));  // up to, not including, cy + b
  EXPECT_FALSE(on(10, 14));
  EXPECT_TRUE(on(7, 10));   // horizontal from cx - S - 1
  EXPECT_TRUE(on(13, 10));  // to cx + S + 2, left out
  EXPECT_FALSE(on(14, 10));
  EXPECT_TRUE(on(7, 7));  // the diagonals start at the corners
  EXPECT_TRUE(on(13, 7));
}

}  // namespace
}  // namespace rain
