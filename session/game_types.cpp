/*
 * Fills the type registry from one hand-kept list, so that a component named in a scene or prefab
 * can be found. GameSession::boot() calls it before loading the first scene, which needs its types
 * known by then. Each entry hands over the description its class's Type() returns, and the
 * engine's own types go in ahead of the game's.
 */
#include "session/game_types.h"

#include "closet/basket.h"
#include "closet/closet_information.h"
#include "closet/storage.h"
#include "engine/engine_types.h"
#include "engine/type_info.h"
#include "feedback/animations.h"
#include "feedback/box_storages.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/cell_outlines.h"
#include "feedback/cheer_anim.h"
#include "feedback/destroy_audio_source.h"
#include "feedback/hanger_storage.h"
#include "feedback/play_area_fit.h"
#include "feedback/shelf_storage.h"
#include "feedback/sound_manager.h"
#include "feedback/stand_storage.h"
#include "feedback/storage_sound_hooks.h"
#include "feedback/toast.h"
#include "game/game_manager.h"
#include "game/hint_guide.h"
#include "menus/coins_manager.h"
#include "menus/loading.h"
#include "menus/main_menu.h"
#include "menus/reward_offers.h"
#include "menus/shop_panel.h"
#include "services/ad_manager.h"
#include "services/app_launcher.h"
#include "services/most_used_method.h"
#include "services/our_ads.h"
#include "services/sharing.h"
#include "tools/collider_creater_run_time.h"
#include "tools/create_level.h"
#include "tools/create_level_cells.h"
#include "tools/get_list_placed_collider.h"
#include "tools/particle_test.h"
#include "tools/position_difference.h"
#include "tools/rotate.h"
#include "tools/rotate360.h"
#include "tools/save_storages_scale.h"
#include "tools/set_basket_arrows.h"
#include "tools/set_fridge_bounds.h"
#include "tutorial/tutorial.h"

// A new component that content is to name needs a line here besides its Type(). As Sharing::Type()
// shows, that function only builds and returns a description; it does not add itself to the
// registry.
void registerGameTypes() {
  registerEngineTypes();
  // Not a registration, but done here so that the sound hooks are connected before the first scene
  // is built.
  connectStorageSounds();
  eng::TypeRegistry::add(Loading::Type());
  eng::TypeRegistry::add(AdManager::Type());
  eng::TypeRegistry::add(MainMenu::Type());
  eng::TypeRegistry::add(CoinsManager::Type());
  eng::TypeRegistry::add(ShopPanel::Type());
  eng::TypeRegistry::add(Coin::Type());
  eng::TypeRegistry::add(MostUsedMethod::Type());
  // The description brings its fields and operations along: "Screenshot", for example, is the name
  // under which a button reaches Sharing::Screenshot().
  eng::TypeRegistry::add(Sharing::Type());
  eng::TypeRegistry::add(AppLounch::Type());
  eng::TypeRegistry::add(OurAds::Type());
  eng::TypeRegistry::add(CameraBlendController::Type());
  eng::TypeRegistry::add(PlayAreaFit::Type());
  // The storage kinds are listed beside Storage itself, each under its own type; the level dump
  // writes a storage's type name as its "kind".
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
  eng::TypeRegistry::add(Tutorial::Type());
  eng::TypeRegistry::add(Animations::Type());
  eng::TypeRegistry::add(SoundManager::Type());
  eng::TypeRegistry::add(DestroyAudioSource::Type());
  eng::TypeRegistry::add(Toast::Type());
  eng::TypeRegistry::add(HintGuide::Type());
  eng::TypeRegistry::add(CheerAnim::Type());
  eng::TypeRegistry::add(CellOutlines::Type());
  // Level authoring (closet-author), and the motions scenes may use.
  eng::TypeRegistry::add(ColliderCreaterRunTime::Type());
  // No build condition surrounds these entries, so the game knows the authoring types too, and
  // content that names them loads there as well.
  eng::TypeRegistry::add(CreateLevel::Type());
  eng::TypeRegistry::add(GetListPlacedCollider::Type());
  eng::TypeRegistry::add(SaveStoragesScale::Type());
  eng::TypeRegistry::add(SetBasketArrows::Type());
  eng::TypeRegistry::add(SetFridgeBounds::Type());
  eng::TypeRegistry::add(PositionDifference::Type());
  eng::TypeRegistry::add(CreateLevelCells::Type());
  eng::TypeRegistry::add(ParticleTest::Type());
  eng::TypeRegistry::add(Rotate360::Type());
  eng::TypeRegistry::add(Rotate::Type());
}
