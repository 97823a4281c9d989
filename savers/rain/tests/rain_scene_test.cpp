/*
 * Runs whole scenes without a real screen: settings, desktop picture, window list and seed come
 * from memory, and frames land on a canvas whose pixels can be compared. Most tests store
 * settings, call StartScene, which takes the snapshot, builds the map and seeds the shared
 * generator, then call RenderFrame and look at the canvas, the snapshot and the map's cell codes.
 * Settings have to be stored before StartScene. The seeds are fixed, so a run that settles stars
 * or candles repeats exactly.
 */
#include "rain_scene.h"
#include "listed_windows.h"
#include "memory_registry.h"
#include "raster_canvas.h"
#include "raster_frames.h"
#include "runtime_random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rain {
namespace {

constexpr int W = 320;
constexpr int H = 240;

// The grey block covers the same rectangle that Platform lists as a window, so the picture and the
// map's window cells agree.
std::shared_ptr<savers::RasterCanvas> Desktop() {
  auto picture = std::make_shared<savers::RasterCanvas>(W, H);
  picture->fillRect({0, 0, W, H}, {0, 128, 128});
  picture->fillRect({40, 60, 200, 160}, {192, 192, 192});
  return picture;
}

struct Platform {
  MemoryRegistry registry;
  std::shared_ptr<savers::RasterCanvas> picture = Desktop();
  // Built from `picture`, and members are initialized in the order they are declared, so `picture`
  // has to stay above it.
  PictureDesktop desktop{picture, {0, 0, W, H}};
  ListedWindows windows{{{{40, 60, 200, 160}}}};
  RasterBackBuffers backBuffers;
  savers::RasterCanvas window{W, H};

  SceneSources sources(std::uint32_t seed = 1) { return {registry, desktop, windows, FixedSeed(seed)}; }
};

// Leaves stars as the only moving element. "Tannentreffer" is stored so that these counts are the
// ones read, not an older key's. "Logo" is not touched here: a test that wants no logo stores "0"
// itself.
void SetCounts(MemoryRegistry& registry, const char* stars) {
  registry.put("Sterne", stars);
  registry.put("Tannen", "0");
  registry.put("Kerzen", "0");
  registry.put("Tannentreffer", "10");
  registry.put("Flocken", "0");
}

TEST(RainScene, StartSceneReadsTheSettingsFreezesTheDesktopAndSeeds) {
  Platform setup;
  SetCounts(setup.registry, "123");
  setup.registry.put("Logo", "0");
  Scene scene;
  StartScene(scene, setup.sources(4242));

  EXPECT_EQ(scene.settings.starCount, 123);
  EXPECT_EQ(scene.stars.size(), 123u);
  EXPECT_TRUE(std::none_of(scene.stars.begin(), scene.stars.end(), [](const Star& s) { return s.alive; }));
  EXPECT_EQ(scene.rect, (savers::Rect{0, 0, W, H}));
  ASSERT_TRUE(scene.snapshot);
  EXPECT_EQ(static_cast<savers::RasterCanvas&>(*scene.snapshot).pixels(), setup.picture->pixels());
  EXPECT_EQ(scene.map.at(40, 60), CELL_WINDOW);
  EXPECT_EQ(std::count(scene.map.cells().begin(), scene.map.cells().end(), CELL_LOGO), 0);

  // The scene's next number has to equal the first one after a fresh srand(4242), which also shows
  // that StartScene draws nothing once it has seeded.
  const int first = runtime::rand();
  runtime::srand(4242);
  EXPECT_EQ(first, runtime::rand());
}

TEST(RainScene, TheSeedIsTakenOnceTheDesktopIsFrozenAndTheMapBuilt) {
  // On Windows the seed is the local time, so when it is taken decides which seed it is.
  Platform setup;
  Scene scene;
  int asked = 0;
  SceneSources sources = setup.sources();
  // The checks run inside the seed callback, while StartScene is still at work, so they see what
  // the scene holds at that very moment. `asked` then shows that the callback ran, and only once.
  sources.seed = [&] {
    ++asked;
    EXPECT_TRUE(scene.snapshot);
    EXPECT_EQ(scene.map.at(40, 60), CELL_WINDOW);
    EXPECT_GT(std::count(scene.map.cells().begin(), scene.map.cells().end(), CELL_LOGO), 0);
    return 9u;
  };
  StartScene(scene, sources);
  EXPECT_EQ(asked, 1);
  const int first = runtime::rand();
  runtime::srand(9);
  EXPECT_EQ(first, runtime::rand());
}

TEST(RainScene, TheLogoIsStampedUnlessLogoIsZero) {
  // Nothing is stored in the registry here, so this covers a missing "Logo" value.
  Platform setup;
  Scene scene;
  StartScene(scene, setup.sources());
  EXPECT_GT(std::count(scene.map.cells().begin(), scene.map.cells().end(), CELL_LOGO), 1000);
}

TEST(RainScene, WithNoElementsEveryFrameShowsTheDesktopUnchanged) {
  Platform setup;
  SetCounts(setup.registry, "0");
  Scene scene;
  StartScene(scene, setup.sources());
  EXPECT_TRUE(scene.stars.empty());
  for (int frame = 0; frame < 3; ++frame) {
    // The desktop has no black in it, so any pixel a frame failed to paint would show up in the
    // comparison.
    setup.window.fillRect({0, 0, W, H}, savers::Black);
    RenderFrame(scene, setup.window, setup.backBuffers);
    EXPECT_EQ(setup.window.pixels(), setup.picture->pixels());
  }
}

// The back buffer is kept from frame to frame and restored only where the last frame drew; a
// scene started again on the same object must still show its own desktop from its first frame.
TEST(RainScene, AStartedAgainSceneShowsItsNewDesktop) {
  Platform setup;
  SetCounts(setup.registry, "0");
  Scene scene;
  StartScene(scene, setup.sources());
  // These frames fill the kept back buffer with the first desktop. The same scene and backBuffers
  // are used again below, so leftovers of it would show in the new frame.
  for (int frame = 0; frame < 3; ++frame) RenderFrame(scene, setup.window, setup.backBuffers);

  auto other = std::make_shared<savers::RasterCanvas>(W, H);
  other->fillRect({0, 0, W, H}, {90, 20, 160});
  PictureDesktop otherDesktop(other, {0, 0, W, H});
  StartScene(scene, {setup.registry, otherDesktop, setup.windows, FixedSeed(1)});
  RenderFrame(scene, setup.window, setup.backBuffers);
  EXPECT_EQ(setup.window.pixels(), other->pixels());
}

TEST(RainScene, StarsFallOverTheDesktopAndRestInTheSnapshot) {
  Platform setup;
  SetCounts(setup.registry, "2000");
  setup.registry.put("Fenstertreffer", "100");
  Scene scene;
  StartScene(scene, setup.sources(77));
  for (int frame = 0; frame < 400; ++frame) RenderFrame(scene, setup.window, setup.backBuffers);

  const auto& snapshot = static_cast<savers::RasterCanvas&>(*scene.snapshot);
  EXPECT_NE(snapshot.pixels(), setup.picture->pixels());
  // Stars rest at the window's borders, mostly at its top; the cell above each painted star
  // is marked.
  const long resting = std::count_if(scene.map.cells().begin(), scene.map.cells().end(),
                                     [](std::int32_t cell) { return cell == CELL_STAR; });
  EXPECT_GT(resting, 100);
  long onTop = 0;
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      if (scene.map.at(x, y) != CELL_STAR) continue;
      // The window's top edge is row 60, so this is the band of rows 51 to 59 just above it.
      const bool nearTop = y >= 60 - 9 && y < 60;
      const bool nearBorder = x >= 40 - 3 && x < 200 + 3 && y >= 60 - 9 && y < 160;
      // With H at 240 this is row 65, and from there down a star passes at any x.
      const bool onLogo = y >= (H - 110) / 2;
      EXPECT_TRUE(nearBorder || onLogo) << x << ',' << y;
      onTop += nearTop ? 1 : 0;
    }
  }
  EXPECT_GT(onTop, resting / 2);
  // The frame shows the snapshot plus the moving stars: outside the stars, it is the snapshot.
  long differing = 0;
  for (std::size_t i = 0; i < snapshot.pixels().size(); ++i) {
    differing += setup.window.pixels()[i] != snapshot.pixels()[i] ? 1 : 0;
  }
  EXPECT_GT(differing, 0);
  EXPECT_LT(differing, 2000L * 40);
}

TEST(RainScene, CandlesStandOnSideStemsAndLeaveTheSnapshotAlone) {
  Platform setup;
  SetCounts(setup.registry, "0");
  setup.registry.put("Kerzen", "4");
  setup.registry.put("Logo", "0");
  Scene scene;
  StartScene(scene, setup.sources(31));
  ASSERT_EQ(scene.candles.size(), 4u);
  // Stems are what twigs grown in from a side leave; a band of them here stands for those.
  scene.map.fill({0, 180, W, 200}, CELL_STEM);
  for (int frame = 0; frame < 150; ++frame) RenderFrame(scene, setup.window, setup.backBuffers);

  // Unlike resting stars, candles are drawn into the frame only, so 150 frames leave the snapshot
  // equal to the picture.
  EXPECT_EQ(static_cast<savers::RasterCanvas&>(*scene.snapshot).pixels(), setup.picture->pixels());
  int standing = 0;
  for (const Candle& candle : scene.candles) {
    if (!candle.alive) continue;
    ++standing;
    // The position is truncated to a cell, which must still hold the stem code: a candle stands on
    // a stem and does not overwrite it in the map.
    EXPECT_EQ(scene.map.at(static_cast<int>(candle.position.x), static_cast<int>(candle.position.y)), CELL_STEM);
  }
  // Slots without a living candle are skipped above, so without this the test would pass with no
  // candle at all.
  EXPECT_GT(standing, 0);
  // The flame's colour is not in the desktop picture, so finding it in the window means a candle
  // drew it.
  EXPECT_TRUE(std::any_of(setup.window.pixels().begin(), setup.window.pixels().end(), [](savers::Colour c) {
    return c == savers::Colour{255, 220, 0};
  }));  // a flame
}

TEST(RainScene, ASceneOnTwoMonitorsKeepsEveryPixelWhereItWasCaptured) {
  // A 200 x 150 monitor left of a 600 x 240 primary: the virtual screen runs from x = -200.
  const savers::ScreenGeometry desk{{-200, 0, 600, 240}, {0, 0, 600, 240}};
  // 800 is the virtual screen's width, from -200 to 600. Picture and map count x from its left
  // edge, so a screen x becomes x + 200 in them.
  auto picture = std::make_shared<savers::RasterCanvas>(800, 240);
  picture->fillRect({0, 0, 200, 150}, {0, 0, 128});      // the left monitor's desktop
  picture->fillRect({200, 0, 800, 240}, {0, 128, 128});  // the primary's
  MemoryRegistry registry;
  SetCounts(registry, "0");
  PictureDesktop desktop{desk, picture};
  // One window on each monitor, in screen coordinates.
  ListedWindows windows{{{{-180, 50, -60, 120}}, {{40, 60, 200, 160}}}};
  Scene scene;
  StartScene(scene, {registry, desktop, windows, FixedSeed(5)});

  EXPECT_EQ(scene.rect, (savers::Rect{0, 0, 800, 240}));
  EXPECT_EQ(scene.primary, (savers::Rect{200, 0, 800, 240}));
  // The left window's screen x of -180 to -60 becomes 20 to 140. Right and bottom edges are
  // exclusive, so (139, 119) is its last cell and column 19 is already outside.
  EXPECT_EQ(scene.map.at(20, 50), CELL_WINDOW);
  EXPECT_EQ(scene.map.at(139, 119), CELL_WINDOW);
  // The primary's window starts at screen x 40, which is 240 here.
  EXPECT_EQ(scene.map.at(240, 60), CELL_WINDOW);
  EXPECT_EQ(scene.map.at(19, 50), CELL_EMPTY);
  // The logo is centred on the primary monitor: its mask's box (columns 15..486 of 500) starts
  // at 200 + (600 - 500) / 2 = 250.
  int logoLeft = 800, logoRight = -1;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (scene.map.at(x, y) != CELL_LOGO) continue;
      logoLeft = std::min(logoLeft, x);
      logoRight = std::max(logoRight, x);
    }
  }
  // The search started from 800 and -1, values no column can have, so a map without a logo fails
  // here too.
  EXPECT_EQ(logoLeft, 250 + 15);
  EXPECT_EQ(logoRight, 250 + 486);

  // The frame is the whole virtual screen, the captured picture in place.
  savers::RasterCanvas window(800, 240);
  RasterBackBuffers backBuffers;
  RenderFrame(scene, window, backBuffers);
  EXPECT_EQ(window.pixels(), picture->pixels());
}

TEST(RainScene, StarsSettleOnWindowsOfEveryMonitor) {
  const savers::ScreenGeometry desk{{-200, 0, W, H}, {0, 0, W, H}};
  auto picture = std::make_shared<savers::RasterCanvas>(200 + W, H);
  MemoryRegistry registry;
  SetCounts(registry, "2000");
  registry.put("Fenstertreffer", "100");
  // Without the logo, stars cannot settle on it and be counted as resting on a window.
  registry.put("Logo", "0");
  PictureDesktop desktop{desk, picture};
  ListedWindows windows{{{{-180, 50, -60, 120}}, {{40, 60, 200, 160}}}};
  Scene scene;
  StartScene(scene, {registry, desktop, windows, FixedSeed(77)});
  savers::RasterCanvas window(200 + W, H);
  RasterBackBuffers backBuffers;
  for (int frame = 0; frame < 400; ++frame) RenderFrame(scene, window, backBuffers);

  long onLeftWindow = 0, onPrimaryWindow = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < 200 + W; ++x) {
      if (scene.map.at(x, y) != CELL_STAR) continue;
      // The window's scene columns 20 to 139, widened by 3 at each side and by 9 rows above, the
      // same margins as in the single-monitor test.
      if (x >= 20 - 3 && x < 140 + 3 && y >= 50 - 9 && y < 120) ++onLeftWindow;
      if (x >= 240 - 3 && x < 400 + 3 && y >= 60 - 9 && y < 160) ++onPrimaryWindow;
    }
  }
  EXPECT_GT(onLeftWindow, 20);
  EXPECT_GT(onPrimaryWindow, 20);
}

TEST(RainScene, TheSameSeedGivesTheSameScene) {
  const auto run = [](std::uint32_t seed) {
    // A new Platform for each run keeps snapshot, map and back buffer from carrying over, so the
    // seed is the only difference between runs.
    Platform platform;
    SetCounts(platform.registry, "1500");
    Scene scene;
    StartScene(scene, platform.sources(seed));
    for (int frame = 0; frame < 300; ++frame) RenderFrame(scene, platform.window, platform.backBuffers);
    return platform.window.pixels();
  };
  const auto first = run(1234);
  EXPECT_EQ(run(1234), first);
  EXPECT_NE(run(1235), first);
}

TEST(RainScene, TheLastRowIsOutsideTheUpdateRectangle) {
  Platform setup;
  SetCounts(setup.registry, "1");
  Scene scene;
  StartScene(scene, setup.sources());
  // The star is placed by hand one row above the last, so a single frame decides the outcome.
  Star& star = scene.stars[0];
  star.alive = true;
  star.size = 2;
  star.x = 100;
  star.y = H - 2;
  star.dy = 1;
  RenderFrame(scene, setup.window, setup.backBuffers);
  // The star moves first and is tested afterwards: y goes from 238 to 239, and there it dies,
  // because the update rectangle ends before row 239.
  EXPECT_EQ(star.y, H - 1);
  EXPECT_FALSE(star.alive);
}

TEST(RainScene, WithoutASnapshotFramesDrawNothingAndNothingMoves) {
  Platform setup;
  SetCounts(setup.registry, "1000");
  // A desktop without a picture gives the scene no snapshot, yet StartScene still builds the map
  // and seeds the generator.
  PictureDesktop blind(nullptr, {0, 0, W, H});
  Scene scene;
  StartScene(scene, {setup.registry, blind, setup.windows, FixedSeed(5)});
  EXPECT_EQ(scene.map.at(40, 60), CELL_WINDOW);  // the map is built all the same
  for (int frame = 0; frame < 10; ++frame) RenderFrame(scene, setup.window, setup.backBuffers);
  // After ten frames the generator still gives its first number for seed 5, although there are
  // 1000 star slots that could have drawn.
  const int afterFrames = runtime::rand();  // no star drew a number
  runtime::srand(5);
  EXPECT_EQ(afterFrames, runtime::rand());
  EXPECT_TRUE(std::all_of(setup.window.pixels().begin(), setup.window.pixels().end(),
                          [](savers::Colour c) { return c == savers::Black; }));
}

TEST(RainScene, EndSceneLeavesNothingToDraw) {
  Platform setup;
  Scene scene;
  StartScene(scene, setup.sources());
  EndScene(scene);
  EXPECT_FALSE(scene.snapshot);
  EXPECT_TRUE(scene.stars.empty());
  EXPECT_TRUE(scene.candles.empty());
  // Rendering an ended scene has to be harmless: with no snapshot to copy, the window keeps the
  // black it started with.
  RenderFrame(scene, setup.window, setup.backBuffers);
  EXPECT_TRUE(std::all_of(setup.window.pixels().begin(), setup.window.pixels().end(),
                          [](savers::Colour c) { return c == savers::Black; }));
}

}  // namespace
}  // namespace rain
