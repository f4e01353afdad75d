#include "app/game_session.h"

#include "app/product.h"
#include "engine/data_folder.h"
#include "engine/prefs.h"
#include "game/game_types.h"
#include "menus/global_values.h"
#include "menus/loading.h"
#include "menus/scene_index.h"

#ifndef CLOSET_CONTENT_DIR
#define CLOSET_CONTENT_DIR "content"
#endif

std::filesystem::path defaultContentFolder() { return CLOSET_CONTENT_DIR; }

namespace {

void buildScene(int index, eng::Scene& scene) {
  if (index == kLoadingScene) {
    scene.createNode("Loading")->addComponent<Loading>();
  }
  // The tutorial and game scenes get their content with their subsystems.
}

}  // namespace

std::unique_ptr<GameSession> GameSession::boot(const BootOptions& options, std::string* error) {
  const std::filesystem::path data = options.dataFolder.empty() ? eng::defaultDataFolder() : options.dataFolder;
  // A store that cannot be opened is reported by Prefs itself; the game then runs on defaults.
  eng::Prefs::open(data);
  if (options.closet) {
    GlobalValues::setCurrentCloset(*options.closet);
    GlobalValues::setTutorialDone(true);
  }
  (void)error;
  eng::AppInfo::set(productInfo());
  registerGameTypes();

  std::unique_ptr<GameSession> session(new GameSession());
  session->engine_.setInputSource(&session->input_);
  session->engine_.setSceneBuilder(buildScene);
  session->engine_.loadSceneNow(kLoadingScene);
  return session;
}

GameSession::~GameSession() { eng::Prefs::close(); }
