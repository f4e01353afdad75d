// One rendered frame of the game scene at 1080 x 1920 with the largest closet open: the budget is
// 8 ms of CPU under Mesa's software renderer. Needs a display (an X server such as Xvfb); without
// one the benchmark is skipped with a message.
//
// Mesa's software renderer rasterises on worker threads, so the frame is timed three ways: the
// calling thread's CPU (our own work plus the driver's front half), the whole process' CPU (all
// of the drawing) and the wall clock. glFinish makes each iteration include the finished picture.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_renderer.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "tests/gl_window.h"
#include "tests/temp_folder.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

void BM_RenderFrame_LargestClosetOpen(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under an X server (e.g. Xvfb) to time rendering");
    return;
  }
  std::string error;
  GlWindow window;
  if (!window.open(kWidth, kHeight, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TempFolder data;
  auto session = headless::boot({data.path(), {}, 6}, {}, &error);
  if (!session) {
    state.SkipWithError(("the game does not boot: " + error).c_str());
    return;
  }
  registerLevelTargets();
  const auto script = replay::parse("wait 1\ntap @closet\nwait 1.5\n", "open-closet", &error);
  if (!script || !replay::Runner(*session).run(*script, "open-closet", &error)) {
    state.SkipWithError(("the closet does not open: " + error).c_str());
    return;
  }
  eng::Engine& engine = session->engine();
  const eng::Camera* camera = engine.mainCamera();
  const auto* game = camera ? camera->node().getComponent<GameManager>() : nullptr;
  if (!game || !game->isClosetOpen) {
    state.SkipWithError("the closet is not open after the script");
    return;
  }
  sdl::GlRenderer renderer;
  if (!renderer.init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.render(engine, {kWidth, kHeight});  // first frame uploads meshes and textures
  glFinish();
  for (auto _ : state) {
    renderer.render(engine, {kWidth, kHeight});
    glFinish();
  }
}
BENCHMARK(BM_RenderFrame_LargestClosetOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_LargestClosetOpen)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
