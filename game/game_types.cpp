#include "game/game_types.h"

#include "engine/engine_types.h"
#include "engine/type_info.h"
#include "feedback/camera_blend_controller.h"
#include "menus/loading.h"

void registerGameTypes() {
  registerEngineTypes();
  eng::TypeRegistry::add(Loading::Type());
  eng::TypeRegistry::add(CameraBlendController::Type());
}
