/*
 * Adds the engine's types and then the game's component types to the type registry. The prefab
 * fuzz target calls it once, before its first parse.
 */
#include "game/game_types.h"

#include "engine/engine_types.h"
#include "engine/type_info.h"
#include "feedback/box_storages.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/hanger_storage.h"
#include "feedback/shelf_storage.h"
#include "feedback/stand_storage.h"
#include "game/basket.h"
#include "game/closet_information.h"
#include "game/game_manager.h"
#include "game/storage.h"
#include "menus/loading.h"

void registerGameTypes() {
  registerEngineTypes();
  eng::TypeRegistry::add(Loading::Type());
  eng::TypeRegistry::add(CameraBlendController::Type());
  // StandStorage::Type() fetches Storage::Type() itself, and that static is built on first use, so
  // its description does not depend on this line coming first.
  eng::TypeRegistry::add(Storage::Type());
  eng::TypeRegistry::add(BoxStorage::Type());
  eng::TypeRegistry::add(EggStorage::Type());
  eng::TypeRegistry::add(IceCreamStorage::Type());
  eng::TypeRegistry::add(StandStorage::Type());
  eng::TypeRegistry::add(HangerStorage::Type());
  eng::TypeRegistry::add(ShelfStorage::Type());
  eng::TypeRegistry::add(ClosetInformation::Type());
  eng::TypeRegistry::add(Basket::Type());
  eng::TypeRegistry::add(GameManager::Type());
}
