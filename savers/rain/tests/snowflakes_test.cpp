#include "snowflakes.h"
#include "listed_windows.h"
#include "memory_registry.h"
#include "rain_scene.h"
#include "raster_canvas.h"
#include "raster_frames.h"
#include "runtime_random.h"
#include "vec2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rain {
namespace {

constexpr int W = 40;
constexpr int H = 30;
constexpr savers::Rect Screen{0, 0, W, H};

bool Painted(const savers::RasterCanvas& canvas) {
  return std::any_of(canvas.pixels().begin(), canvas.pixels().end(),
                     [](savers::Colour c) { return c != savers::Black; });
}

long SnowCells(const SurfaceMap& map, const savers::Rect& block) {
  long n = 0;
  for (int y = block.top; y < block.bottom; ++y) {
    for (int x = block.left; x < block.right; ++x) n += map.at(x, y) == CELL_SNOW ? 1 : 0;
  }
  return n;
}

long SnowCells(const SurfaceMap& map) { return std::count(map.cells().begin(), map.cells().end(), CELL_SNOW); }

Snowflake Flake(int x, int y, int size, float drift = 0.0f, bool falling = true) {
  Snowflake flake;
  ResetFlake(flake, Screen);
  flake.x = x;
  flake.y = y;
  flake.size = size;
  flake.drift = drift;
  flake.falling = falling;
  return flake;
}

struct Field {
  SurfaceMap map{W, H};
  savers::RasterCanvas backBuffer{W, H};
  savers::RasterCanvas snapshot{W, H};

  // One step without wind, start or a new place: the flake's own state decides.
  void step(Snowflake& flake) { UpdateFlake(flake, backBuffer, map, snapshot, 5, false, 1, 0.0f, 0, FlakeColour); }
};

TEST(UpdateFlake, SettlesAsABlockOfSnowCutOffAtTheMapEdge) {
  const struct {
    int size, x, y;
    savers::Rect block;  // the cells that become snow
  } cases[] = {
      {5, 20, H - 3, {18, H - 5, 23, H}},       // the whole 5 x 5 block fits
      {5, 1, H - 2, {0, H - 4, 4, H}},          // cut off at the left and the bottom
      {5, W - 2, H - 1, {W - 4, H - 3, W, H}},  // cut off at the right and the bottom
      {6, 20, H - 1, {18, H - 3, 23, H}},       // size 6 marks what size 5 does
      {3, 10, H - 2, {9, H - 3, 12, H}},        // 3 x 3
      {4, 10, H - 2, {9, H - 3, 12, H}},       {2, 10, H - 1, {10, H - 1, 11, H}},  // one cell
      {1, 10, H - 1, {10, H - 1, 11, H}},
  };
  for (const auto& c : cases) {
    Field field;
    Snowflake flake = Flake(c.x, c.y, c.size, 0.1f);
    field.step(flake);
    const long area = static_cast<long>(c.block.width()) * c.block.height();
    EXPECT_EQ(SnowCells(field.map, c.block), area) << "size " << c.size << " at " << c.x << ',' << c.y;
    EXPECT_EQ(SnowCells(field.map), area) << "size " << c.size << " at " << c.x << ',' << c.y;
    EXPECT_EQ(field.snapshot.pixel(c.x, c.y), FlakeColour);
    EXPECT_EQ(field.backBuffer.pixel(c.x, c.y), FlakeColour);
    EXPECT_EQ(flake.x, 0);
    EXPECT_EQ(flake.y, 0);
    EXPECT_FALSE(flake.falling);
    EXPECT_EQ(flake.drift, 0.1f);  // the wind it caught stays with it
    EXPECT_EQ(flake.size, c.size);
  }
}

TEST(UpdateFlake, SlidesOnePixelAsideWhereTheCellKToThatSideIsFree) {
  enum Side { None = 0, Left = 1, Right = 2 };
  const struct {
    int size;
    int solid;  // which of the cells k to the left and right of the one below are solid too
    int x, y;
    bool settled;
  } cases[] = {
      {3, None, 9, 7, false},          // falls on one pixel to the left
      {3, Left, 11, 7, false},         // only the right is free
      {3, Left | Right, 10, 5, true},  // nowhere to go: it settles where it is
      {1, None, 9, 6, false},         {5, Right, 9, 8, false},
  };
  for (const auto& c : cases) {
    Field field;
    const int k = (c.size + 1) / 2;
    field.map.set(10, 5 + k, CELL_WINDOW);
    if (c.solid & Left) field.map.set(10 - k, 5 + k, CELL_STAR);
    if (c.solid & Right) field.map.set(10 + k, 5 + k, CELL_STEM);
    Snowflake flake = Flake(10, 5, c.size);
    field.step(flake);
    if (c.settled) {
      EXPECT_EQ(flake.x, 0);
      EXPECT_GT(SnowCells(field.map), 0);
      EXPECT_EQ(field.snapshot.pixel(10, 5), FlakeColour);
    } else {
      EXPECT_EQ(flake.x, c.x) << "size " << c.size << " solid " << c.solid;
      EXPECT_EQ(flake.y, c.y) << "size " << c.size << " solid " << c.solid;
      EXPECT_EQ(field.backBuffer.pixel(c.x, 5), FlakeColour);  // drawn where it was before falling
      EXPECT_FALSE(Painted(field.snapshot));
      EXPECT_EQ(SnowCells(field.map), 0);
    }
  }
}

TEST(UpdateFlake, MovesSidewaysWithItsDriftAndBouncesWithHalfOfIt) {
  const struct {
    int x, size;
    float drift;
    int solidX;  // a solid cell in the flake's row, or -1
    int toX;
    float toDrift;
  } cases[] = {
      {10, 1, 2.0f, -1, 12, 2.0f},        {10, 2, 1.5f, -1, 13, 1.5f},  // the step grows with the size
      {10, 5, -0.3f, -1, 9, -0.3f},                                     // 10 - 1.5 moves one pixel
      {10, 1, -0.5f, -1, 10, -0.5f},                                    // less than a pixel: stays
      {W - 2, 2, 1.0f, -1, W - 2, -0.5f},                               // would reach the right side
      {1, 3, -0.5f, -1, 1, 0.25f},                                      // would go past the left side
      {10, 1, 2.0f, 12, 10, -1.0f},                                     // solid where it would go
      {10, 1, -0.5f, 9, 10, 0.25f},  // the cell looked at is the one it drifts toward
      {2, 1, -2.0f, -1, 0, -2.0f},   // reaches x 0 and is placed anew in the next frame
  };
  for (const bool falling : {true, false}) {
    for (const auto& c : cases) {
      Field field;
      if (c.solidX >= 0) field.map.set(c.solidX, 10, CELL_WINDOW);
      Snowflake flake = Flake(c.x, 10, c.size, c.drift, falling);
      field.step(flake);
      EXPECT_EQ(flake.x, c.toX) << c.x << " drift " << c.drift << (falling ? " falling" : " waiting");
      EXPECT_EQ(flake.drift, c.toDrift) << c.x << " drift " << c.drift << (falling ? " falling" : " waiting");
      // Only a falling flake moves down and shows; a waiting one drifts unseen.
      EXPECT_EQ(flake.y, falling ? 10 + (c.size + 1) / 2 : 10);
      EXPECT_EQ(Painted(field.backBuffer), falling);
    }
  }
}

TEST(UpdateFlake, AWaitingFlakeWhoseWayDownIsBlockedSettlesAtOnce) {
  Field field;
  field.map.fill({0, 2, W, 3}, CELL_WINDOW);
  Snowflake flake = Flake(0, 0, 1, 0.0f, false);
  UpdateFlake(flake, field.backBuffer, field.map, field.snapshot, 17, false, 1, 0.0f, 0, FlakeColour);
  EXPECT_EQ(field.map.at(17, 1), CELL_SNOW);
  EXPECT_EQ(SnowCells(field.map), 1);
  EXPECT_EQ(field.snapshot.pixel(17, 1), FlakeColour);
  EXPECT_EQ(field.backBuffer.pixel(17, 1), FlakeColour);
  EXPECT_EQ(flake.x, 0);
  EXPECT_EQ(flake.y, 0);
}

TEST(UpdateFlake, IsPlacedAtTheTopWhenUnplacedAndTakesUpTheWindOnCatch1) {
  Field field;
  Snowflake waiting = Flake(0, 0, 1, 0.5f, false);
  UpdateFlake(waiting, field.backBuffer, field.map, field.snapshot, 17, false, 4, 3.0f, 2, FlakeColour);
  EXPECT_EQ(waiting.x, 19);  // placed at 17, then it drifts 0.5 x 4 pixels while it waits
  EXPECT_EQ(waiting.size, 4);
  EXPECT_EQ(waiting.y, 1);
  EXPECT_FALSE(waiting.falling);
  EXPECT_EQ(waiting.drift, 0.5f);
  UpdateFlake(waiting, field.backBuffer, field.map, field.snapshot, 30, true, 1, -0.25f, 1, FlakeColour);
  EXPECT_EQ(waiting.size, 4);  // placed flakes keep their size and place
  EXPECT_EQ(waiting.x, 18);    // the new drift: -0.25 x 4
  EXPECT_TRUE(waiting.falling);
  EXPECT_EQ(waiting.y, 3);
  EXPECT_EQ(waiting.drift, -0.25f);

  // One that drifted to x 0 starts again at the top, falling on.
  Snowflake drifted = Flake(0, 12, 3, 0.0f, true);
  UpdateFlake(drifted, field.backBuffer, field.map, field.snapshot, 8, false, 1, 0.0f, 0, FlakeColour);
  EXPECT_EQ(drifted.x, 8);
  EXPECT_EQ(drifted.y, 2);
  EXPECT_EQ(drifted.size, 1);
  EXPECT_TRUE(drifted.falling);
}

// The draws UpdateSnow makes, replayed from the same seed.
struct Replay {
  struct Draws {
    int windCatch, x0, size;
    bool start;
  };
  std::vector<Draws> flakes;
  int next;  // the first number after them
};

Replay ReplaySnowDraws(std::uint32_t seed, int count) {
  constexpr float unit = 1.0f / 32767;
  runtime::srand(seed);
  if (static_cast<int>(static_cast<float>(runtime::rand()) * unit * 60) == 9) runtime::rand();
  Replay replay;
  for (int i = 0; i < count; ++i) {
    Replay::Draws d{};
    d.windCatch = static_cast<int>(static_cast<float>(runtime::rand()) * unit * 60);
    const int b = runtime::rand();
    d.start = runtime::rand() < 40;
    d.size = i >= count / 4 ? static_cast<int>(static_cast<float>(runtime::rand()) * unit * 5) + 1 : 1;
    d.x0 = static_cast<int>(static_cast<float>(b * (W - 2)) * unit);
    replay.flakes.push_back(d);
  }
  replay.next = runtime::rand();
  return replay;
}

TEST(UpdateSnow, DrawsCatchPlaceStartAndSizeForEachFlakeInTurn) {
  // "Flocken" 3: a quarter of 3 is 0, so every flake draws a size; of 8, the first 2 do not.
  for (const int count : {3, 8, 1}) {
    for (const std::uint32_t seed : {11u, 4242u}) {
      std::vector<Snowflake> flakes(static_cast<std::size_t>(count));
      for (Snowflake& flake : flakes) ResetFlake(flake, Screen);
      Field field;
      double phase = 0.0;
      runtime::srand(seed);
      UpdateSnow(flakes, phase, 0, Screen, field.map, field.backBuffer, field.snapshot);
      const int next = runtime::rand();

      const Replay replay = ReplaySnowDraws(seed, count);
      EXPECT_EQ(next, replay.next) << count << " flakes, seed " << seed;
      bool someLarger = false;
      for (int i = 0; i < count; ++i) {
        const auto& d = replay.flakes[static_cast<std::size_t>(i)];
        EXPECT_EQ(flakes[i].size, d.size) << "flake " << i << " of " << count;
        EXPECT_EQ(flakes[i].x, d.x0) << "flake " << i << " of " << count;
        EXPECT_EQ(flakes[i].falling, d.start);
        EXPECT_EQ(flakes[i].y, d.start ? 1 + (d.size + 1) / 2 : 1);
        if (i < count / 4) {
          EXPECT_EQ(flakes[i].size, 1);
        }
        someLarger = someLarger || d.size > 1;
      }
      if (count == 3) {
        EXPECT_TRUE(someLarger) << "seed " << seed << " shows no random size";
      }
    }
  }
}

TEST(UpdateSnow, TheWindPhaseJumpsAboutOnceIn60FramesAndWrapsAfterAFullTurn) {
  // A seed whose first draw gives 9 out of 60.
  std::uint32_t seed = 0;
  for (;; ++seed) {
    runtime::srand(seed);
    if (static_cast<int>(static_cast<float>(runtime::rand()) * (1.0f / 32767) * 60) == 9) break;
  }
  runtime::srand(seed);
  runtime::rand();
  const double jump = static_cast<float>(runtime::rand()) * (1.0f / 32767) * 3.0;
  const int next = runtime::rand();

  runtime::srand(seed);
  double phase = Period - 0.01;
  const float wind = UpdateWind(phase, 10);
  EXPECT_EQ(runtime::rand(), next);
  EXPECT_DOUBLE_EQ(phase, Period - 0.01 + jump - Period);
  EXPECT_EQ(wind, static_cast<float>(std::sin(phase) * 10 * 0.1));

  // Over many frames it jumps about once in 60 and stays within a turn.
  runtime::srand(1);
  int jumps = 0;
  for (int frame = 0; frame < 6000; ++frame) {
    const double before = phase;
    UpdateWind(phase, 10);
    jumps += phase != before ? 1 : 0;
    ASSERT_GE(phase, 0.0);
    ASSERT_LE(phase, Period);
  }
  EXPECT_GT(jumps, 60);
  EXPECT_LT(jumps, 140);
}

TEST(UpdateSnow, WindZeroKeepsEveryDriftZeroAndOtherwiseTheDriftStaysWithinATenth) {
  for (const int windLimit : {0, 10, 30}) {
    runtime::srand(99);
    std::vector<Snowflake> flakes(60);
    for (Snowflake& flake : flakes) ResetFlake(flake, Screen);
    Field field;
    double phase = 0.0;
    bool drifted = false;
    for (int frame = 0; frame < 3000; ++frame) {
      UpdateSnow(flakes, phase, windLimit, Screen, field.map, field.backBuffer, field.snapshot);
      for (const Snowflake& flake : flakes) {
        ASSERT_LE(std::fabs(flake.drift), windLimit * 0.1f + 1e-6f) << "wind " << windLimit;
        drifted = drifted || flake.drift != 0.0f;
      }
    }
    EXPECT_EQ(drifted, windLimit != 0) << "wind " << windLimit;
    EXPECT_GT(SnowCells(field.map), 0);
  }
}

// On a screen one or two pixels wide the place across the top is 0 or even -1; nothing may
// step off the map, however strong the wind.
TEST(UpdateSnow, TinyScreensInAStrongWindKeepEveryFlakeNearTheMap) {
  const struct { int width, height; } screens[] = {{0, 0}, {1, 1}, {1, 40}, {2, 2}, {2, 40}, {3, 3}, {40, 1}};
  for (const auto& screen : screens) {
    const savers::Rect rect{0, 0, screen.width, screen.height};
    runtime::srand(5);
    std::vector<Snowflake> flakes(200);
    for (Snowflake& flake : flakes) ResetFlake(flake, rect);
    SurfaceMap map{screen.width, screen.height};
    savers::RasterCanvas backBuffer{screen.width, screen.height};
    savers::RasterCanvas snapshot{screen.width, screen.height};
    double phase = 0.0;
    for (int frame = 0; frame < 300; ++frame) {
      UpdateSnow(flakes, phase, 1000, rect, map, backBuffer, snapshot);
      for (const Snowflake& flake : flakes) {
        ASSERT_GE(flake.x, -2) << screen.width << 'x' << screen.height;
        ASSERT_LT(flake.x, std::max(screen.width, 1)) << screen.width << 'x' << screen.height;
        ASSERT_GE(flake.y, 0) << screen.width << 'x' << screen.height;
        ASSERT_LE(flake.y, std::max(screen.height - 1, 1)) << screen.width << 'x' << screen.height;
      }
    }
  }
}

// The scene with the snow alone over a desktop with one window.
TEST(SnowScene, SnowPilesUpOnTheWindowTopAndTheScreensBottomRow) {
  constexpr int SW = 160;
  constexpr int SH = 120;
  MemoryRegistry registry;
  for (const char* name : {"Sterne", "Tannen", "Kerzen", "Logo"}) registry.put(name, "0");
  registry.put("Flocken", "1000");
  auto picture = std::make_shared<savers::RasterCanvas>(SW, SH);
  picture->fillRect({0, 0, SW, SH}, {0, 128, 128});
  PictureDesktop desktop{picture, {0, 0, SW, SH}};
  ListedWindows windows{{{{40, 60, 120, 100}}}};
  RasterBackBuffers backBuffers;
  savers::RasterCanvas window{SW, SH};

  Scene scene;
  StartScene(scene, {registry, desktop, windows, FixedSeed(3)});
  ASSERT_EQ(scene.flakes.size(), 1000u);
  for (const Snowflake& flake : scene.flakes) {
    EXPECT_EQ(flake.bounds, (savers::Rect{0, 0, SW, SH}));
    EXPECT_EQ(flake.size, 1);
    EXPECT_EQ(flake.x, 0);
    EXPECT_FALSE(flake.falling);
  }
  for (int frame = 0; frame < 400; ++frame) RenderFrame(scene, window, backBuffers);

  // On the window's top and on the screen's last row (the snow's bounds include it).
  EXPECT_GT(SnowCells(scene.map, {40, 50, 120, 60}), 40);
  EXPECT_GT(SnowCells(scene.map, {0, SH - 1, SW, SH}), SW / 4);
  // What settled is painted into the snapshot for good.
  const auto& snapshot = static_cast<const savers::RasterCanvas&>(*scene.snapshot);
  int whiteAtTheBottom = 0;
  for (int x = 0; x < SW; ++x) whiteAtTheBottom += snapshot.pixel(x, SH - 1) == FlakeColour ? 1 : 0;
  EXPECT_GT(whiteAtTheBottom, SW / 4);
  long snowInside = 0;
  for (int y = 62; y < 100; ++y) {
    for (int x = 42; x < 118; ++x) snowInside += scene.map.at(x, y) == CELL_SNOW ? 1 : 0;
  }
  EXPECT_EQ(snowInside, 0);  // no flake gets into the window

  EndScene(scene);
  EXPECT_TRUE(scene.flakes.empty());
}

}  // namespace
}  // namespace rain
