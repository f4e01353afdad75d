#include "session/game_session.h"

#include "closet/closet_catalog.h"
#include "closet/closet_information.h"
#include "engine/app_info.h"
#include "engine/data_folder.h"
#include "engine/frame_clock.h"
#include "engine/prefab.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "menus/loading.h"
#include "session/game_types.h"
#include "session/level_replay.h"
#include "session/menu_replay.h"
#include "session/product.h"
#include "session/screen_dump.h"
#include "values/global_values.h"
#include "values/scene_index.h"

#ifndef CLOSET_CONTENT_DIR
#define CLOSET_CONTENT_DIR "content"
#endif

std::filesystem::path defaultContentFolder() { return CLOSET_CONTENT_DIR; }

namespace {

/// Scene `index` from content/scenes/<index>.json. A file that cannot be loaded leaves the scene
/// empty; the error is a content error, on which the runner stops.
std::string scenePath(int index) { return "scenes/" + std::to_string(index); }

void buildScene(eng::Engine& engine, int index) {
  auto file = eng::Resources::Load<eng::Prefab>(scenePath(index));
  if (file) engine.instantiateRoots(file->root());
}

/// What a prepared switch reads before scene `index` comes up, a step a frame: the scene, and
/// for the game scene the current closet's model, then its baskets' models.
std::vector<std::function<void()>> scenePreload(int index) {
  std::vector<std::function<void()>> steps{
      [index] { eng::Resources::Load<eng::Prefab>(scenePath(index)); }};
  if (index != kGameScene) return steps;
  const std::string closet = closetModelPath(GlobalValues::CurrentCloset());
  // The baskets are known once the closet is read.
  auto baskets = std::make_shared<std::vector<int>>();
  steps.push_back([closet, baskets] {
    auto model = eng::Resources::Load<eng::Prefab>(closet);
    const ClosetInformation* info =
        model ? model->root().getComponent<ClosetInformation>() : nullptr;
    if (info) *baskets = info->basketsToSpawn;
  });
  steps.push_back([baskets] {
    for (int n : *baskets) eng::Resources::Load<eng::Prefab>(basketModelPath(n));
  });
  return steps;
}

}  // namespace

GameSession::GameSession(const FrontEnd& frontEnd)
    : frontEnd_(frontEnd),
      audio_(*frontEnd.services.audio),
      haptics_(frontEnd.services.haptics),
      analytics_(frontEnd.services.analytics),
      ads_(frontEnd.services.ads),
      links_(frontEnd.services.urls),
      share_(frontEnd.services.share) {
  eng::PlatformServices services = frontEnd.services;
  services.audio = &audio_;
  services.haptics = &haptics_;
  services.analytics = &analytics_;
  services.ads = &ads_;
  services.urls = &links_;
  services.share = &share_;
  engine_.setPlatform(services);
}

std::unique_ptr<GameSession> GameSession::boot(const BootOptions& options, const FrontEnd& frontEnd,
                                               std::string* error) {
  const eng::PlatformServices& platform = frontEnd.services;
  if (!platform.clock || !platform.input || !platform.audio || !frontEnd.script) {
    if (error) *error = "the front end gave no clock, input, script input or audio output";
    return nullptr;
  }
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
  GlobalValues::resetRunValues();  // a boot is a new start of the app
  eng::AppInfo::set(productInfo());
  registerGameTypes();

  std::unique_ptr<GameSession> session(new GameSession(frontEnd));
  eng::Engine& engine = session->engine_;
  eng::setPersistentDataPath(data);
  engine.setSceneBuilder([&engine](int index, eng::Scene&) { buildScene(engine, index); });
  engine.setScenePreloader(scenePreload);
  registerLevelDump(session->records());
  registerMenuDump(session->records());
  registerScreenDump();
  engine.loadSceneNow(kLoadingScene);
  if (!eng::Resources::contentErrors().empty()) {
    if (error) *error = "the game cannot start: the content has errors (reported above)";
    return nullptr;
  }
  return session;
}

std::unique_ptr<eng::PrefabReadAhead> GameSession::readAhead(const BootOptions& options) {
  return std::make_unique<eng::PrefabReadAhead>(
      options.contentFolder.empty() ? defaultContentFolder() : options.contentFolder,
      scenePath(kLoadingScene));
}

void GameSession::startLoadingBarAt(float share) {
  for (eng::Component* c : engine_.scene().components())
    if (auto* loading = dynamic_cast<Loading*>(c))
      if (eng::Image* bar = loading->loadingBar.get()) bar->setFillAmount(share);
}

void GameSession::step() { engine_.step(frontEnd_.services.clock->frameSeconds()); }

GameSession::~GameSession() {
  eng::Resources::clearCache();
  eng::Prefs::close();
}
