// What the tutorial costs: one frame of the tutorial scene with storage 0 focused and the swipe
// guide lapping over it (its hand, ripple and instruction line in the overlay), and opening the
// tutorial scene, whose closet is part of it: its roots instantiated into a fresh engine (the
// engine's own set-up included).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/game_types.h"
#include "session/level_replay.h"
#include "session/replay_targets.h"
#include "tests/temp_folder.h"
#include "tutorial/tutorial.h"
#include "values/scene_index.h"

namespace {

const char* const kContent = CLOSET_SOURCE_DIR "/content";

void BM_TutorialFrame_SwipeGuideOverStorage0(benchmark::State& state) {
  TempFolder data;
  std::string error;
  auto session = headless::boot({data.path(), kContent, std::nullopt}, {}, &error);
  if (!session) return state.SkipWithError(error.c_str());
  registerLevelTargets();
  eng::Engine& engine = session->engine();
  auto tap = [&](const char* target, long settle) {
    std::string why;
    auto p = replay::Targets::resolve(target, &why);
    if (!p) return false;
    session->input().down(*p);
    headless::stepFrames(engine, 1);
    session->input().up();
    headless::stepFrames(engine, settle);
    return true;
  };
  headless::stepFrames(engine, 60);  // the loading scene, then the tutorial scene
  if (!tap("@closet", 90) || !tap("@storage:0", 90) || !tap("@basket:0", 40))
    return state.SkipWithError("the tutorial's first steps did not play");
  eng::Camera* cam = engine.mainCamera();
  const Tutorial* tutorial = cam ? cam->node().getComponent<Tutorial>() : nullptr;
  if (!tutorial || tutorial->tutorialState != TutorialState::PlaceItem)
    return state.SkipWithError("the swipe step did not come");

  for (auto _ : state) engine.step(headless::kFrameSeconds);
  state.SetLabel("PlaceItem, the swipe guide lapping");
}
BENCHMARK(BM_TutorialFrame_SwipeGuideOverStorage0)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTutorialScene(benchmark::State& state) {
  registerGameTypes();
  eng::Resources::setContentRoot(kContent);
  auto scene = eng::Resources::Load<eng::Prefab>("scenes/" + std::to_string(kTutorialScene));
  if (!scene) return state.SkipWithError("scenes/1 does not load");
  for (auto _ : state) {
    eng::Engine engine;
    benchmark::DoNotOptimize(engine.instantiateRoots(scene->root()));
  }
}
BENCHMARK(BM_InstantiateTutorialScene)->Unit(benchmark::kMicrosecond);

}  // namespace
