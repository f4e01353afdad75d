#include "game/game_types.h"

#include "engine/engine_types.h"
#include "engine/type_info.h"
#include "feedback/camera_blend_controller.h"
#include "game/basket.h"
#include "game/game_manager.h"
#include "game/storage.h"
#include "menus/loading.h"

void registerGameTypes() {
  registerEngineTypes();
  eng::TypeRegistry::add(Loading::Type());
  eng::TypeRegistry::add(CameraBlendController::Type());
  eng::TypeRegistry::add(Storage::Type());
  eng::TypeRegistry::add(Basket::Type());
  eng::TypeRegistry::add(GameManager::Type());
}
