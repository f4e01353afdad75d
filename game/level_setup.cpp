// The level controller's life: creation and start of the level, the closet model, the focus
// event and the clean-up of its camera callbacks.

#include <string>

#include "closet/closet_information.h"
#include "engine/ad_service.h"
#include "engine/analytics.h"
#include "engine/app_info.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/ui/text.h"
#include "feedback/animations.h"
#include "feedback/camera_blend_controller.h"
#include "game/game_manager.h"
#include "game/level_accuracy.h"
#include "game/level_events.h"
#include "menus/main_menu.h"
#include "values/global_values.h"

namespace {
constexpr float kMenuButtonsDelay = 0.25f;  // the menu buttons pop in from then on
}  // namespace

// Sets up the menu, the camera node's components and the level text. The closet is not touched
// here; start loads it later through initialize_Closet.
void GameManager::awake() {
  // The menu canvas lives across scenes; the level brings it back.
  if (eng::Node* menu = GlobalValues::menuCanvas.get()) {
    menu->setActive(true);
    mainMenu = menu->getComponent<MainMenu>();
  }
  if (MainMenu* menu = mainMenu.get()) menu->PanelPopUps();
  mainCamera = node().getComponent<eng::Camera>();
  cameraBlendController = node().getComponent<CameraBlendController>();
  animations = node().getComponent<Animations>();
  // Closet 0 is shown as "Level 1"; the start events below send the plain 0.
  if (eng::Text* text = levelText.get())
    text->text = "Level " + std::to_string(GlobalValues::CurrentCloset() + 1);
  if (eng::AdService* ads = eng::adService(); ads && ads->mayShowAds())
    startSequence(AdTimer(), "AdTimer");
}

// The closet is loaded last, so the start events and the menu buttons do not depend on its model
// being found.
void GameManager::start() {
  const std::string level = std::to_string(GlobalValues::CurrentCloset());
  eng::analytics().designEvent(levelEventPrefix() + ":Level:" + level + "Started");
  eng::analytics().namedEvent("Quorvane_4", "Level", level + "Started");
  if (MainMenu* menu = mainMenu.get()) {
    menu->showHomeIcons();
    menu->animateMenuButtons(kMenuButtonsDelay);
  }
  initialize_Closet();
}

// Loads the model for the current closet and fills the handles that the rules work with. Lookups
// go by child position, so the model's hierarchy must keep its order.
void GameManager::initialize_Closet() {
  const int n = GlobalValues::CurrentCloset();
  auto model = eng::Resources::Load<eng::Prefab>(closetModelPath(n));
  // On this return the closet, door, storage and camera handles keep the values they had, so later
  // code has to cope with null ones.
  if (!model) return;  // reported as a content error by Resources
  // The parts are looked up under the new instance and not under the prefab's own root, so moving
  // a door or reading a corner concerns the closet in the scene.
  eng::Node* root = eng::Engine::current().instantiate(model->root());
  closet = root;
  closetInfo = root->getComponent<ClosetInformation>();
  doorLeft = root->findPath("0/0");
  doorRight = root->findPath("0/1");
  smokeeffects.clear();
  // Two entries are added whatever the model holds, with null for a missing smoke, so positions 0
  // and 1 keep matching the left and right door.
  for (const char* path : {"0/2/0", "0/2/1"}) {
    eng::Node* smoke = root->findPath(path);
    smokeeffects.emplace_back(smoke ? smoke->getComponent<eng::ParticleSystem>() : nullptr);
  }
  storages = root->findPath("2");
  startCam = root->findPath("1/2");
  // The corners are read once, as world positions at load time; moving the closet afterwards would
  // leave the tap rectangle behind.
  eng::Node* bounds = root->findPath("1/0");
  closetCam = bounds ? bounds->child(2) : nullptr;
  if (eng::Node* lo = bounds ? bounds->child(0) : nullptr)
    closetMin = {lo->position().x, lo->position().y};
  if (eng::Node* hi = bounds ? bounds->child(1) : nullptr)
    closetMax = {hi->position().x, hi->position().y};
}

eng::Node* GameManager::hudChild(int index) const {
  return gameplayUI ? gameplayUI->child(index) : nullptr;
}

// Gives 0 while no items are counted, which avoids a division by zero; 3 of 4 gives 0.75.
float GameManager::accuracy() const {
  return totalItems > 0 ? static_cast<float>(placedItems) / static_cast<float>(totalItems) : 0.0f;
}

// Truncated, not rounded: 5 of 8 items is 500 / 8 = 62.
void GameManager::onFocusChanged(bool hasFocus) {
  if (hasFocus) return;
  eng::analytics().designEvent(
      levelEventPrefix() + ":Focus Loose:" + std::to_string(GlobalValues::CurrentCloset()) +
      ":With Accuracy " + std::to_string(accuracyOnScale(placedItems, totalItems, 100)));
}

// Entries are removed by object and operation name, so the names must match those used when the
// callbacks were added.
void GameManager::onDestroy() {
  // The after-blend list outlives the scene: nothing of this controller may stay in it.
  for (const char* op : {"AllowClosetOpen", "StartDetectingPlacement", "makeClosetDetectable"})
    CameraBlendController::RemoveCallAfterBlend({this, op});
}
