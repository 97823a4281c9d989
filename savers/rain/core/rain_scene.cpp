#include "rain_scene.h"

#include "raster_canvas.h"
#include "runtime_random.h"

#include <algorithm>

namespace rain {

namespace {

constexpr int FramesWithoutNotingAfterBusyFrame = 15;

std::int64_t PixelsOf(const savers::Rect& frame) { return static_cast<std::int64_t>(frame.width()) * frame.height(); }

}  // namespace

void StartScene(Scene& scene, const SceneSources& sources) {
  LoadSettings(sources.registry, scene.settings);
  // A back buffer kept from an earlier scene holds that scene's desktop: the first frame
  // starts from a new one, copied whole.
  scene.backBuffer.reset();
  scene.drawnLastFrame.clear();
  scene.changedSinceLastFrame.clear();
  scene.framesWithoutNoting = 0;
  scene.snapshot = sources.desktop.capture();
  const savers::ScreenGeometry geometry = sources.desktop.geometry();
  scene.rect = savers::SceneRect(geometry);
  // Past two frames' worth the lists stop growing: such a frame is copied whole anyway.
  scene.drawnLastFrame.limitCost(2 * PixelsOf(scene.rect));
  scene.changedSinceLastFrame.limitCost(2 * PixelsOf(scene.rect));
  scene.primary = savers::PrimaryInScene(geometry);

  // Twig records draw their tint when they are made, before the generator is seeded below.
  scene.stars.assign(static_cast<std::size_t>(std::max(scene.settings.starCount, 0)), Star{});
  scene.twigs.clear();
  scene.twigs.reserve(static_cast<std::size_t>(std::max(scene.settings.twigCount, 0)));
  for (int i = 0; i < scene.settings.twigCount; ++i) scene.twigs.push_back(NewFirTwig());
  scene.candles.assign(static_cast<std::size_t>(std::max(scene.settings.candleCount, 0)), Candle{});
  scene.flakes.assign(static_cast<std::size_t>(std::max(scene.settings.flakeCount, 0)), Snowflake{});
  for (Snowflake& flake : scene.flakes) ResetFlake(flake, scene.rect);

  scene.map = BuildSurfaceMap(geometry, sources.windows);
  if (scene.settings.logo != 0) StampLogo(scene.map, scene.primary);

  runtime::srand(sources.seed());
  scene.windPhase = 0.0;
}

void RenderFrame(Scene& scene, savers::Canvas& window, BackBufferMaker& backBuffers) {
  if (!scene.snapshot) return;
  savers::Canvas& snapshot = *scene.snapshot;
  // The copy of the snapshot overwrites a kept buffer completely only when the snapshot is at
  // least as large; otherwise each frame starts from a new buffer, as a first frame does.
  const int width = scene.rect.width();
  const int height = scene.rect.height();
  const bool covered = snapshot.width() >= width && snapshot.height() >= height;
  std::unique_ptr<savers::Canvas> fresh;
  if (!covered || !scene.backBuffer) {
    fresh = backBuffers.make(width, height);
    if (!fresh) return;
  }
  savers::Canvas& backBuffer = fresh ? *fresh : *scene.backBuffer;

  // A kept back buffer in memory differs from the snapshot only where the last frame drew
  // into it or settled into the snapshot: putting back those areas is the same as copying
  // the whole snapshot. What the window is sent is what changed since the last frame: those
  // areas and what this frame draws.
  auto* const backRaster = backBuffer.memoryCanvas();
  auto* const snapshotRaster = snapshot.memoryCanvas();
  const bool tracked = backRaster && snapshotRaster;
  savers::ChangedAreas& drawn = scene.drawnLastFrame;
  scene.changedSinceLastFrame.clear();
  const bool knownSinceLastFrame = tracked && !fresh && !drawn.whole();
  if (knownSinceLastFrame && drawn.cheaperThanWhole(PixelsOf(scene.rect))) {
    backRaster->copyAreasFrom(*snapshotRaster, drawn.rects());
  } else {
    backBuffer.copyFrom(snapshot);
  }
  if (knownSinceLastFrame) {
    scene.changedSinceLastFrame.noteAll(drawn);
  } else {
    scene.changedSinceLastFrame.noteWhole();
  }
  drawn.clear();
  // Noting costs a little for every line; a frame that gave up on its list is followed by
  // others as busy, so the next ones are copied whole without noting, and a later frame
  // tries again.
  const bool noting = tracked && scene.framesWithoutNoting == 0;
  if (scene.framesWithoutNoting > 0) --scene.framesWithoutNoting;
  if (noting) {
    backRaster->noteChangesIn(&drawn);
    snapshotRaster->noteChangesIn(&drawn);
  } else {
    drawn.noteWhole();
  }

  // Stars, twigs and candles never touch the screen's last row while they move.
  savers::Rect area = scene.rect;
  area.bottom -= 1;

  // The logo chance is no setting: it keeps its built-in value.
  const StarChances chances{
      .twig = scene.settings.twigChance, .window = scene.settings.windowChance, .silver = scene.settings.silverShare};
  UpdateStars(scene.stars, backBuffer, area, scene.map, snapshot, chances);
  for (FirTwig& twig : scene.twigs) UpdateTwig(twig, backBuffer, area, scene.map, snapshot);
  for (Candle& candle : scene.candles) UpdateCandle(candle, backBuffer, area, scene.map, snapshot);
  // Snow moves against the whole screen, its last row included.
  UpdateSnow(scene.flakes, scene.windPhase, scene.settings.windLimit, scene.rect, scene.map, backBuffer, snapshot);

  if (noting) {
    backRaster->noteChangesIn(nullptr);
    snapshotRaster->noteChangesIn(nullptr);
    if (drawn.whole()) scene.framesWithoutNoting = FramesWithoutNotingAfterBusyFrame;
  }
  scene.changedSinceLastFrame.noteAll(drawn);
  window.copyChangedFrom(backBuffer, scene.changedSinceLastFrame);
  if (fresh && covered) scene.backBuffer = std::move(fresh);
}

void EndScene(Scene& scene) {
  scene.snapshot.reset();
  scene.backBuffer.reset();
  scene.drawnLastFrame.clear();
  scene.changedSinceLastFrame.clear();
  scene.stars = {};
  scene.twigs = std::vector<FirTwig>();  // each twig frees its segments
  scene.candles = {};
  scene.flakes = {};
  scene.map = SurfaceMap();
}

}  // namespace rain
