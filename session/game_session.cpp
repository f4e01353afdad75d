#include "session/game_session.h"

#include "closet/closet_catalog.h"
#include "engine/ad_service.h"
#include "engine/analytics.h"
#include "engine/audio_backend.h"
#include "engine/data_folder.h"
#include "engine/prefab.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screen_capture.h"
#include "session/game_types.h"
#include "session/level_replay.h"
#include "session/product.h"
#include "values/global_values.h"
#include "values/scene_index.h"

#ifndef CLOSET_CONTENT_DIR
#define CLOSET_CONTENT_DIR "content"
#endif

std::filesystem::path defaultContentFolder() { return CLOSET_CONTENT_DIR; }

namespace {

/// Scene `index` from content/scenes/<index>.json. A file that cannot be loaded leaves the scene
/// empty; the error is a content error, on which the runner stops.
void buildScene(eng::Engine& engine, int index) {
  auto file = eng::Resources::Load<eng::Prefab>("scenes/" + std::to_string(index));
  if (file) engine.instantiateRoots(file->root());
}

}  // namespace

std::unique_ptr<GameSession> GameSession::boot(const BootOptions& options, std::string* error) {
  const std::filesystem::path content =
      options.contentFolder.empty() ? defaultContentFolder() : options.contentFolder;
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    if (error) *error = "the content folder " + content.string() + " does not exist";
    return nullptr;
  }
  eng::Resources::setContentRoot(content);
  if (options.closet && !closetInContent(*options.closet)) {
    // Refused before anything is stored: a stored closet that is not there is played as another.
    if (error)
      *error = "there is no closet " + std::to_string(*options.closet) + " in " + content.string();
    return nullptr;
  }
  const std::filesystem::path data =
      options.dataFolder.empty() ? eng::defaultDataFolder() : options.dataFolder;
  // A store that cannot be opened is reported by Prefs itself; the game then runs on defaults.
  eng::Prefs::open(data);
  if (options.closet) {
    GlobalValues::setCurrentCloset(*options.closet);
    GlobalValues::setTutorialDone(true);
  }
  eng::AppInfo::set(productInfo());
  registerGameTypes();

  std::unique_ptr<GameSession> session(new GameSession());
  eng::Engine& engine = session->engine_;
  engine.setInputSource(&session->input_);
  eng::installAudioBackend(&session->audio_);
  eng::installScreenCapture(&session->capture_);
  eng::installAnalytics(&session->analytics_);
  session->ads_ = std::make_unique<headless::ScriptedAds>(engine, options.ads);
  eng::installAdService(session->ads_.get());
  engine.setSceneBuilder([&engine](int index, eng::Scene&) { buildScene(engine, index); });
  registerLevelDump(*session);
  engine.loadSceneNow(kLoadingScene);
  if (!eng::Resources::contentErrors().empty()) {
    if (error) *error = "the game cannot start: the content has errors (reported above)";
    return nullptr;
  }
  return session;
}

GameSession::~GameSession() {
  eng::installAudioBackend(nullptr);
  eng::installScreenCapture(nullptr);
  eng::installAnalytics(nullptr);
  eng::installAdService(nullptr);
  eng::Resources::clearCache();
  eng::Prefs::close();
}
