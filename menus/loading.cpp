#include "menus/loading.h"

#include "closet/closet_catalog.h"
#include "engine/analytics.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "values/global_values.h"
#include "values/scene_index.h"

const eng::TypeInfo& Loading::Type() {
  static const eng::TypeInfo type = eng::describe<Loading>("Loading")
                                        .field("soundsManagerPrefab", &Loading::soundsManagerPrefab)
                                        .field("loadingBar", &Loading::loadingBar)
                                        .field("loadingText", &Loading::loadingText)
                                        .field("menuCanvasPrefab", &Loading::menuCanvasPrefab)
                                        .field("menuCanvas", &Loading::menuCanvas)
                                        .op("AnimateText", &Loading::AnimateText);
  return type;
}

int Loading::chooseScene() {
  return GlobalValues::TutorialDone() && GlobalValues::CurrentCloset() != 0 ? kGameScene
                                                                            : kTutorialScene;
}

void Loading::start() {
  eng::Log::setDevEnabled(false);  // development lines are off for the rest of the run
  eng::analytics().initialise();
  // A stored closet that the content lacks (edited, or saved by a build with more closets)
  // would stop this and every later launch on a missing resource: play one that is there.
  if (const int stored = GlobalValues::CurrentCloset(), play = closetToPlay(stored);
      play != stored) {
    eng::Log::warn("the stored closet " + std::to_string(stored) +
                   " is not in the content; the game goes on with closet " + std::to_string(play));
    GlobalValues::setCurrentCloset(play);
  }
  if (eng::Text* text = loadingText.get()) animateBackup = text->text;
  invokeRepeating("AnimateText", 0.05f, 0.25f);
  eng::Engine& engine = eng::Engine::current();
  if (const eng::Prefab* prefab = soundsManagerPrefab.get()) {
    // The sound manager makes itself the run's instance when it wakes.
    engine.scene().keepAcrossScenes(engine.instantiate(prefab->root()));
  }
  startSequence(LoadAsyncScene(), "LoadAsyncScene");
  if (const eng::Prefab* prefab = menuCanvasPrefab.get(); prefab && !menuCanvas)
    menuCanvas = engine.instantiate(prefab->root());
  if (eng::Node* menu = menuCanvas.get()) {
    engine.scene().keepAcrossScenes(menu);
    GlobalValues::menuCanvas = menu;
  }
}

void Loading::AnimateText() {
  eng::Text* text = loadingText.get();
  if (!text) return;
  text->text = text->text.size() < 5 ? text->text + " ." : animateBackup;
}

eng::Sequence Loading::LoadAsyncScene() {
  // What the bar shows as the scene starts is done already (the page's download, in a browser;
  // nothing elsewhere): the load fills the rest, so the bar never runs back.
  const eng::Image* shown = loadingBar.get();
  const float before = shown ? shown->fillAmount() : 0.0f;
  co_await eng::waitSeconds(kPauseSeconds);
  const auto load = eng::Engine::current().loadSceneAsync(chooseScene());
  while (!load->isDone()) {
    if (eng::Image* bar = loadingBar.get())
      bar->setFillAmount(before + (1 - before) * load->progress());
    co_await eng::nextFrame();
  }
}
