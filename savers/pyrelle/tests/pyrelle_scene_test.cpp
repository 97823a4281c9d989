#include "pyrelle_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "raster_canvas.h"
#include "recording_canvas.h"
#include "runtime_random.h"

namespace pyrelle {
namespace {

using testing::FillCall;
using testing::RecordingCanvas;

std::unique_ptr<PyrelleScene> NewScene(const savers::Rect& client, std::uint32_t tick = 1234) {
  auto scene = std::make_unique<PyrelleScene>();
  SetUpScreen(*scene, tick, client, nullptr);
  return scene;
}

TEST(SkyGlow, FirstStepOnA1024By768Screen) {
  auto scene = NewScene({0, 0, 1024, 768});
  RecordingCanvas canvas;
  RunFrame(*scene, &canvas);
  // From y = 385 in bands of 7; band 55 is cut at the bottom edge and is the last.
  ASSERT_EQ(canvas.fills.size(), 55u);
  for (std::size_t k = 0; k < canvas.fills.size(); ++k) {
    const savers::Rect& area = canvas.fills[k].area;
    EXPECT_EQ(area.left, 1);
    EXPECT_EQ(area.right, 1024);
    EXPECT_EQ(area.top, 385 + 7 * static_cast<int>(k));
  }
  EXPECT_EQ(canvas.fills.back().area.bottom, 768);
  // the colour is (26.95, 10.5, 0) after one step; band k holds k/60 of it
  EXPECT_EQ(canvas.fills.front().colour, (savers::Colour{0, 0, 0}));
  EXPECT_EQ(canvas.fills[19].colour, (savers::Colour{8, 3, 0}));
  EXPECT_EQ(canvas.fills.back().colour, (savers::Colour{24, 9, 0}));
  EXPECT_TRUE(canvas.pixels.empty());

  canvas.clear();
  RunFrame(*scene, &canvas);  // the glow advances every other frame
  EXPECT_EQ(canvas.calls, 55);
}

TEST(SkyGlow, RunsThroughItsFourStagesInAbout160Frames) {
  auto scene = NewScene({0, 0, 800, 600});
  RecordingCanvas canvas;
  int frames = 0;
  savers::Colour brightest{};
  while (scene->glow.running && frames < 1000) {
    RunFrame(*scene, &canvas);
    ++frames;
    if (!canvas.fills.empty() && canvas.fills.back().colour.r > brightest.r) brightest = canvas.fills.back().colour;
    canvas.fills.clear();
  }
  // 20 steps a stage, a step every other frame; the 161st frame finds the end mark
  EXPECT_EQ(frames, 161);
  EXPECT_EQ(scene->glow.stage, 4);
  EXPECT_GE(brightest.r, 55);  // the bottom band holds 59/60 of (64, 20, 0)
  EXPECT_TRUE(scene->fireworks.show.firstFrame);
  RunFrame(*scene, &canvas);
  EXPECT_FALSE(scene->fireworks.show.firstFrame);
  EXPECT_TRUE(canvas.fills.empty());
}

TEST(SkyGlow, LowClientAreaSkipsTheGlow) {
  const struct {
    int height;
    bool glows;
  } cases[] = {{112, false}, {199, false}, {200, true}, {768, true}};
  for (const auto& c : cases) {
    auto scene = NewScene({0, 0, 152, c.height});
    RecordingCanvas canvas;
    RunFrame(*scene, &canvas);
    EXPECT_EQ(canvas.fills.empty(), !c.glows) << c.height;
    EXPECT_EQ(scene->glow.running, c.glows) << c.height;
    EXPECT_TRUE(scene->fireworks.show.firstFrame) << c.height;  // the ending frame is not a fireworks frame
  }
}

TEST(RunFrame, PreviewRunsFireworksFromTheSecondFrame) {
  auto scene = NewScene({0, 0, 152, 112});
  RecordingCanvas canvas;
  RunFrame(*scene, &canvas);
  EXPECT_EQ(canvas.calls, 0);
  RunFrame(*scene, &canvas);
  EXPECT_EQ(scene->fireworks.show.showFrame, 1);
  EXPECT_EQ(scene->fireworks.show.launchInterval, 1000);
  int frames = 2;
  while (canvas.pixels.empty() && frames < 2000) {
    RunFrame(*scene, &canvas);
    ++frames;
  }
  EXPECT_FALSE(canvas.pixels.empty()) << "nothing drawn in " << frames << " frames";
}

TEST(RunFrame, WithoutACanvasTheGlowWaitsAndTheShowKeepsTime) {
  auto scene = NewScene({0, 0, 640, 480});
  RunFrame(*scene, nullptr);
  EXPECT_TRUE(scene->glow.running);
  EXPECT_EQ(scene->glow.toggle, 0);

  scene->glow.running = false;
  RunFrame(*scene, nullptr);
  RunFrame(*scene, nullptr);
  EXPECT_EQ(scene->fireworks.show.showFrame, 2);
  for (const FireworkSlot& slot : scene->fireworks.slots) {
    EXPECT_TRUE(slot.idle);
    EXPECT_GE(slot.frame, 225);  // set up, but not stepped
    EXPECT_LT(slot.frame, 305);
  }
}

TEST(SetUpScreen, SeedsClearsAndKeepsTheFireworks) {
  auto scene = NewScene({0, 0, 640, 480});
  scene->glow.running = false;
  RecordingCanvas canvas;
  for (int frame = 0; frame < 50; ++frame) RunFrame(*scene, &canvas);
  const int showFrame = scene->fireworks.show.showFrame;

  canvas.clear();
  SetUpScreen(*scene, 99, {0, 0, 1920, 1080}, &canvas);
  EXPECT_THAT(canvas.fills, ::testing::ElementsAre(FillCall{{0, 0, 1920, 1080}, savers::Black}));
  EXPECT_EQ(scene->fireworks.show.sizeClass, 4);
  EXPECT_EQ(scene->fireworks.show.client, (savers::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(scene->fireworks.show.showFrame, showFrame);
  const int next = runtime::rand();
  runtime::srand(99);
  EXPECT_EQ(next, runtime::rand());
}

TEST(FrameDue, EveryTwentyFiveMillisecondsAndAtOnceOnWrap) {
  const struct {
    std::uint32_t now, last;
    bool due;
  } cases[] = {
      {25, 0, true},
      {24, 0, false},
      {0, 0, false},
      {1000, 975, true},
      {1000, 976, false},
      {5, 0xFFFFFFF0u, true},  // wrapped: only 21 ms apart, yet at once
      {0xFFFFFFFFu, 0xFFFFFFE6u, true},
      {0xFFFFFFFFu, 0xFFFFFFE7u, false},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameDue(c.now, c.last), c.due) << c.now << " after " << c.last;
}

TEST(PyrelleScene, ScenesShareNothingButTheGenerator) {
  // The generator is one per process, as the C runtime's is. Re-seeding it before every frame
  // of every scene gives each scene the same numbers, so any other shared state would show.
  const savers::Rect client{0, 0, 320, 240};
  auto alone = NewScene(client);
  auto first = NewScene(client);
  auto second = NewScene(client);
  RecordingCanvas aloneCanvas, firstCanvas, secondCanvas;
  long drawn = 0;
  for (std::uint32_t frame = 0; frame < 1500; ++frame) {
    runtime::srand(frame);
    RunFrame(*alone, &aloneCanvas);
    runtime::srand(frame);
    RunFrame(*first, &firstCanvas);
    runtime::srand(frame);
    RunFrame(*second, &secondCanvas);
    ASSERT_EQ(firstCanvas.pixels, aloneCanvas.pixels) << "frame " << frame;
    ASSERT_EQ(secondCanvas.pixels, aloneCanvas.pixels) << "frame " << frame;
    ASSERT_EQ(firstCanvas.fills, aloneCanvas.fills) << "frame " << frame;
    drawn += static_cast<long>(aloneCanvas.pixels.size());
    aloneCanvas.clear();
    firstCanvas.clear();
    secondCanvas.clear();
  }
  EXPECT_GT(drawn, 1000);
}

TEST(PyrelleScene, AMemoryCanvasNotesEveryPixelAFrameChanges) {
  // The X11 front end sends only what the canvas noted: a store left out would leave a stale
  // spark in the window. Edges included: a small screen puts many sparks on them.
  for (const savers::Rect client : {savers::Rect{0, 0, 320, 240}, savers::Rect{0, 0, 97, 61}}) {
    auto scene = std::make_unique<PyrelleScene>();
    savers::RasterCanvas canvas(client.right, client.bottom);
    SetUpScreen(*scene, 77, client, &canvas);
    savers::ChangedAreas changes;
    long changedPixels = 0;
    for (int frame = 0; frame < 1500; ++frame) {
      const savers::RasterCanvas::Pixels before = canvas.pixels();
      changes.clear();
      canvas.noteChangesIn(&changes);
      RunFrame(*scene, &canvas);
      canvas.noteChangesIn(nullptr);
      if (changes.whole()) continue;
      for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * client.right + x;
          if (canvas.pixels()[at] == before[at]) continue;
          ++changedPixels;
          bool noted = false;
          for (const savers::Rect& area : changes.rects()) noted = noted || area.contains(x, y);
          ASSERT_TRUE(noted) << "frame " << frame << " changed (" << x << ", " << y << ") unnoted";
        }
      }
    }
    EXPECT_GT(changedPixels, 10000);
  }
}

}  // namespace
}  // namespace pyrelle
