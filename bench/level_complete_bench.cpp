// What the end of a level costs on the game's own content: one frame of the level-complete
// screen with everything it animates at once, and the move to the next closet, from
// LoadNextLevel to the end of the next closet's first frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "feedback/animations.h"
#include "game/game_manager.h"
#include "menus/coins_manager.h"
#include "menus/main_menu.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "tests/temp_folder.h"
#include "values/global_values.h"

namespace {

GameManager* levelController() {
  eng::Camera* cam = eng::Engine::current().mainCamera();
  return cam ? cam->node().getComponent<GameManager>() : nullptr;
}

MainMenu* mainMenu() {
  eng::Node* canvas = GlobalValues::menuCanvas.get();
  return canvas ? canvas->getComponent<MainMenu>() : nullptr;
}

/// Closet 1 booted and standing ready, or null with the reason given to `state`.
headless::HeadlessGame bootClosetOne(const TempFolder& data, benchmark::State& state) {
  std::string error;
  auto session = headless::boot({data.path(), CLOSET_SOURCE_DIR "/content", 1}, {}, &error);
  if (!session) {
    state.SkipWithError(error.c_str());
    return session;
  }
  headless::stepFrames(session->engine(), 60);  // the loading scene, then the game scene
  if (!levelController() || !mainMenu()) {
    state.SkipWithError("the game scene or the menu canvas did not come up");
    session.reset();
  }
  return session;
}

/// The screen from 0.5 s to 2 s after it opened, with three stars and a payment: the water and
/// star tweens, the "Get" button growing, the needle and the multiply button swinging, the
/// needle reader, the coin burst and the count-up all run. Every 1.5 s the screen opens again.
void BM_LevelCompleteScreenFrame(benchmark::State& state) {
  TempFolder data;
  auto session = bootClosetOne(data, state);
  if (!session) return;
  eng::Engine& engine = session->engine();
  MainMenu& menu = *mainMenu();
  levelController()->animations->starsEarned = 3;
  constexpr long kBusyFrames = 90;
  auto open = [&] {
    menu.coinsManager->reset();
    menu.openandAnimationCompletePanel(1);
    menu.coinsManager->AddCoins(10);
    headless::stepFrames(engine, 30);
  };
  open();
  long frame = 0;
  for (auto _ : state) {
    engine.step(headless::kFrameSeconds);
    if (++frame % kBusyFrames == 0) {
      state.PauseTiming();
      open();
      state.ResumeTiming();
    }
  }
  state.SetLabel("closet 1, 3 stars, paying 10");
}
BENCHMARK(BM_LevelCompleteScreenFrame)->Unit(benchmark::kMicrosecond);

/// LoadNextLevel, the frame whose end replaces the scene, and the next closet's first frame
/// (its level controller starts and builds the closet). Closets 2 to 6 in turn. Cold: every
/// file is read and parsed again, as on a closet's first visit in a run; warm: from the cache.
void BM_NextLevelSceneChange(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  TempFolder data;
  auto session = bootClosetOne(data, state);
  if (!session) return;
  eng::Engine& engine = session->engine();
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalValues::setCurrentCloset(1 + i++ % 5);
    if (cold) eng::Resources::clearCache();
    state.ResumeTiming();
    mainMenu()->LoadNextLevel();
    engine.step(headless::kFrameSeconds);
    engine.step(headless::kFrameSeconds);
  }
  if (!levelController() || !levelController()->closet)
    state.SkipWithError("the next closet did not load");
  state.SetLabel(cold ? "closets 2 to 6, files read again" : "closets 2 to 6, cached");
}
BENCHMARK(BM_NextLevelSceneChange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
