/*
 * Stores the current closet, raising 0 to 1 and keeping a higher one, before it loads the game
 * scene that plays it.
 */
#include "tutorial/tutorial_stand_in.h"

#include <algorithm>

#include "engine/engine.h"
#include "values/global_values.h"
#include "values/scene_index.h"

const eng::TypeInfo& TutorialStandIn::Type() {
  static const eng::TypeInfo type = eng::describe<TutorialStandIn>("TutorialStandIn");
  return type;
}

void TutorialStandIn::start() {
  GlobalValues::setCurrentCloset(std::max(1, GlobalValues::CurrentCloset()));
  eng::Engine::current().loadScene(kGameScene);
}
