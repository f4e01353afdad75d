// The app's start and the menus' frames on the game's own content: a cold boot through the
// loading scene to the level's first frame, headless (the game's own work: every content file
// read, the menu canvas made, the level built; the loading scene's 0.5 s pause is 30 frames of
// little work); one frame of the game with the level-selection panel open and a finger dragging
// its grid of 75 closets up and down, headless; and the same frame drawn in a window at
// 540 x 960 (CPU, Mesa's software renderer included).

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/process_stats.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scripted_input.h"
#include "menus/main_menu.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/window.h"
#include "tests/temp_folder.h"
#include "tests/xvfb_display.h"
#include "values/global_values.h"

namespace {

/// Closet 1 with the level selection open and a finger down on its grid, or null with the
/// reason given to `state`.
headless::HeadlessGame bootWithLevelsOpen(const TempFolder& data, eng::Vec2 screen,
                                          benchmark::State& state) {
  std::string error;
  auto session = headless::boot({data.path(), CLOSET_SOURCE_DIR "/content", 1}, {}, &error);
  if (!session) {
    state.SkipWithError(error.c_str());
    return session;
  }
  eng::Engine& engine = session->engine();
  engine.setScreenSize(screen);
  headless::stepFrames(engine, 90);
  MainMenu* menu = GlobalValues::menuCanvas->getComponent<MainMenu>();
  menu->OpenLevelSelectionPanel();
  headless::stepFrames(engine, 30);
  session->input().down(screen * 0.5f);
  headless::stepFrames(engine, 1);
  return session;
}

/// The finger's height in frame `i`: up and down the grid once every two seconds.
eng::Vec2 fingerAt(long i, eng::Vec2 screen) {
  const float phase = static_cast<float>(i % 120) / 120.0f;
  return {screen.x * 0.5f, screen.y * (0.3f + 0.4f * std::abs(2 * phase - 1))};
}

void BM_ColdBootToTheLevelsFirstFrameHeadless(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TempFolder data;
    eng::Resources::clearCache();
    state.ResumeTiming();
    std::string error;
    auto session = headless::boot({data.path(), CLOSET_SOURCE_DIR "/content", 1}, {}, &error);
    if (!session) {
      state.SkipWithError(error.c_str());
      return;
    }
    eng::Engine& engine = session->engine();
    while (engine.scene().index() == 0) engine.step(headless::kFrameSeconds);
    engine.step(headless::kFrameSeconds);  // the level's first frame
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColdBootToTheLevelsFirstFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_FrameLevelSelectionScrolling(benchmark::State& state) {
  TempFolder data;
  const eng::Vec2 screen{1080, 1920};
  auto session = bootWithLevelsOpen(data, screen, state);
  if (!session) return;
  eng::Engine& engine = session->engine();
  long i = 0;
  for (auto _ : state) {
    session->input().move(fingerAt(i++, screen));
    engine.step(headless::kFrameSeconds);
  }
  state.counters["closets"] = GlobalValues::totalClosets + 1;
}
BENCHMARK(BM_FrameLevelSelectionScrolling)->Unit(benchmark::kMicrosecond);

void BM_RenderedFrameLevelSelectionScrolling540x960(benchmark::State& state) {
  XvfbDisplay display("540x960x24");
  setenv("DISPLAY", display.name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  std::string error;
  auto window = sdl::Window::open({"Tidy Closet", {540, 960}, true}, &error);
  sdl::GlRenderer renderer;
  TempFolder data;
  if (!window || !renderer.init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const eng::Vec2 screen(window->drawableSize());
  auto session = bootWithLevelsOpen(data, screen, state);
  if (!session) return;
  eng::Engine& engine = session->engine();
  long i = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double start = stats::cpuSeconds();
    session->input().move(fingerAt(i++, screen));
    engine.step(headless::kFrameSeconds);
    renderer.render(engine, window->drawableSize());
    window->swap();
    const double used = stats::cpuSeconds() - start;
    cpu += used;
    state.SetIterationTime(used);
  }
  state.counters["cpu_ms_per_frame"] = 1000 * cpu / static_cast<double>(state.iterations());
  session.reset();
}
BENCHMARK(BM_RenderedFrameLevelSelectionScrolling540x960)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
