#include "session/game_types.h"

#include "closet/basket.h"
#include "closet/closet_information.h"
#include "closet/storage.h"
#include "engine/engine_types.h"
#include "engine/type_info.h"
#include "feedback/animations.h"
#include "feedback/box_storages.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/cheer_anim.h"
#include "feedback/destroy_audio_source.h"
#include "feedback/hanger_storage.h"
#include "feedback/shelf_storage.h"
#include "feedback/sound_manager.h"
#include "feedback/stand_storage.h"
#include "feedback/storage_sound_hooks.h"
#include "feedback/toast.h"
#include "game/game_manager.h"
#include "menus/coins_manager.h"
#include "menus/loading.h"
#include "menus/main_menu.h"
#include "menus/shop_panel.h"
#include "tutorial/tutorial_stand_in.h"

void registerGameTypes() {
  registerEngineTypes();
  connectStorageSounds();
  eng::TypeRegistry::add(Loading::Type());
  eng::TypeRegistry::add(MainMenu::Type());
  eng::TypeRegistry::add(CoinsManager::Type());
  eng::TypeRegistry::add(ShopPanel::Type());
  eng::TypeRegistry::add(TutorialStandIn::Type());
  eng::TypeRegistry::add(CameraBlendController::Type());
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
  eng::TypeRegistry::add(Animations::Type());
  eng::TypeRegistry::add(SoundManager::Type());
  eng::TypeRegistry::add(DestroyAudioSource::Type());
  eng::TypeRegistry::add(Toast::Type());
  eng::TypeRegistry::add(CheerAnim::Type());
}
