#include "menus/loading.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "menus/global_values.h"
#include "menus/scene_index.h"

const eng::TypeInfo& Loading::Type() {
  static const eng::TypeInfo type = eng::describe<Loading>("Loading");
  return type;
}

int Loading::chooseScene() {
  return GlobalValues::TutorialDone() && GlobalValues::CurrentCloset() != 0 ? kGameScene : kTutorialScene;
}

void Loading::start() {
  eng::Log::setDevEnabled(false);  // development lines are off for the rest of the run
  startSequence(LoadAsyncScene(), "LoadAsyncScene");
}

eng::Sequence Loading::LoadAsyncScene() {
  co_await eng::waitSeconds(0.5);
  eng::Engine::current().loadScene(chooseScene());
}
