// The level controller's life, shared by both controllers: its declared fields and operations,
// its creation, the level-start events, the closet's parts, the next button, the focus event and
// the clean-up of its camera callbacks.

#include "game/level_rules.h"

#include <string>

#include "closet/basket.h"
#include "closet/closet_information.h"
#include "closet/storage.h"
#include "engine/ad_service.h"
#include "engine/analytics.h"
#include "engine/camera.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/ui/text.h"
#include "feedback/animations.h"
#include "feedback/camera_blend_controller.h"
#include "game/level_accuracy.h"
#include "game/level_events.h"
#include "game/level_sound.h"
#include "menus/main_menu.h"
#include "values/global_values.h"

// Ties the controller to its scene, from creation to clean-up. awake() finds what sits on its own
// node and on the menu canvas, and takeCloset() fills the references that depend on a particular
// closet. Type() publishes the fields and operations under string names. Those strings are used
// again outside the table: onDestroy() names three of the operations when it withdraws pending
// camera callbacks, so a rename must be made in both places.
const eng::TypeInfo& LevelRules::Type() {
  // Built on the first call and kept for the life of the program, so every later call returns a
  // reference to the same object.
  static const eng::TypeInfo type =
      eng::describe<LevelRules>("LevelRules")
          .field("gameplayUI", &LevelRules::gameplayUI)
          .field("levelText", &LevelRules::levelText)
          .field("contentPanel", &LevelRules::contentPanel)
          .field("itemCellPrefab", &LevelRules::itemCellPrefab)
          .field("Completion_PS", &LevelRules::Completion_PS)
          .field("closet", &LevelRules::closet)
          .field("doorLeft", &LevelRules::doorLeft)
          .field("doorRight", &LevelRules::doorRight)
          .field("storages", &LevelRules::storages)
          .field("startCam", &LevelRules::startCam)
          .field("closetCam", &LevelRules::closetCam)
          .field("closetMin", &LevelRules::closetMin)
          .field("closetMax", &LevelRules::closetMax)
          .field("currentStorage", &LevelRules::currentStorage)
          .field("Layers", &LevelRules::Layers)
          .field("currentBasket", &LevelRules::currentBasket)
          .field("previousBasket", &LevelRules::previousBasket)
          .field("isClosetOpen", &LevelRules::isClosetOpen)
          .field("isClosetDetectable", &LevelRules::isClosetDetectable)
          .field("detectingPlacement", &LevelRules::detectingPlacement)
          .field("isUndoActive", &LevelRules::isUndoActive)
          .field("isLevelOver", &LevelRules::isLevelOver)
          .field("totalItems", &LevelRules::totalItems)
          .field("placedItems", &LevelRules::placedItems)
          .field("storageInnerMin", &LevelRules::storageInnerMin)
          .field("storageInnerMax", &LevelRules::storageInnerMax)
          .field("unitDistance", &LevelRules::unitDistance)
          .field("itemDistance", &LevelRules::itemDistance)
          .field("lastScreenPoint", &LevelRules::lastScreenPoint)
          .field("layerMask", &LevelRules::layerMask)
          .field("listA", &LevelRules::listA)
          .field("listB", &LevelRules::listB)
          .field("size", &LevelRules::size)
          .field("index2D", &LevelRules::index2D)
          .field("timeSinceLastAd", &LevelRules::timeSinceLastAd)
          .op("OnClickBackBtn", &LevelRules::OnClickBackBtn)
          .op("OnClickUndoButton", &LevelRules::OnClickUndoButton)
          .op("OnClickNextLevelBtn", &LevelRules::OnClickNextLevelBtn)
          .op("WatchAdToSkipLevel", &LevelRules::WatchAdToSkipLevel)
          .op("SpawnBaskets", &LevelRules::SpawnBaskets)
          .op("selectStorage", &LevelRules::selectStorage)
          .op("StartDetectingPlacement", &LevelRules::StartDetectingPlacement)
          .op("makeClosetDetectable", &LevelRules::makeClosetDetectable)
          .op("AllowClosetOpen", &LevelRules::AllowClosetOpen)
          .op("SkipLevel", &LevelRules::SkipLevel)
          .op("activecollidersofUperLayer", &LevelRules::activecollidersofUperLayer)
          .op("deactivecollidersofCurrentLayer", &LevelRules::deactivecollidersofCurrentLayer)
          .op("makingStorageReadyForUndo", &LevelRules::makingStorageReadyForUndo)
          .op("makingStorageReadyForPlacing", &LevelRules::makingStorageReadyForPlacing)
          .op("SelectPreviousBasket", &LevelRules::SelectPreviousBasket);
  return type;
}

void LevelRules::awake() {
  // The menu canvas lives across scenes; the level brings it back.
  if (eng::Node* menu = GlobalValues::menuCanvas.get()) {
    menu->setActive(true);
    mainMenu = menu->getComponent<MainMenu>();
  }
  // Has to come after the lookup above, which is what sets mainMenu; with no menu canvas to look
  // in, the step is skipped unless the handle was already set.
  if (MainMenu* menu = mainMenu.get()) menu->PanelPopUps();
  mainCamera = node().getComponent<eng::Camera>();
  cameraBlendController = node().getComponent<CameraBlendController>();
  animations = node().getComponent<Animations>();
  // The closet number counts from zero and the label adds one: closet 0 reads "Level 1". The
  // analytics events below carry the raw number, so they read one lower than the screen.
  closetNumber = GlobalValues::CurrentCloset();
  if (eng::Text* text = levelText.get()) text->text = "Level " + std::to_string(closetNumber + 1);
  // Asked once, at creation: if ads are not allowed now, awake() does not come back to start the
  // timer later in the level.
  if (eng::AdService* ads = eng::adService(); ads && ads->mayShowAds())
    startSequence(AdTimer(), "AdTimer");
}

// For closet 4 the design event ends in ":Level:4Started", with no colon before "Started", unlike
// the hint event, which goes on ":Level:4:Hint:". Reports match on this text, so keep its form.
void LevelRules::sendLevelStarted() {
  const std::string level = std::to_string(GlobalValues::CurrentCloset());
  eng::analytics().designEvent(levelEventPrefix() + ":Level:" + level + "Started");
  eng::analytics().namedEvent("Quorvane_4", "Level", level + "Started");
}

// Relies on a fixed hierarchy under the root: doors and smoke in branch 0, bounds and cameras in
// branch 1, storages in branch 2. A closet laid out otherwise leaves references empty or pointing
// at the wrong node.
void LevelRules::takeCloset(eng::Node& root, int doors) {
  closet = &root;
  closetInfo = root.getComponent<ClosetInformation>();
  doorLeft = root.findPath("0/0");
  // Set to null explicitly for a single door, so that no right door from an earlier closet stays
  // referenced.
  doorRight = doors > 1 ? root.findPath("0/1") : nullptr;
  // Each door has its smoke, in the same order.
  smokeeffects.clear();
  // Stops once there is one entry per door: with doors = 1 the first pass adds an entry and the
  // second breaks at size 1; with doors = 2 both paths are taken.
  for (const char* path : {"0/2/0", "0/2/1"}) {
    if (static_cast<int>(smokeeffects.size()) == doors) break;
    eng::Node* smoke = root.findPath(path);
    // A missing smoke node still adds an empty entry, which keeps each index matched to its door.
    // Users of the list must check for null.
    smokeeffects.emplace_back(smoke ? smoke->getComponent<eng::ParticleSystem>() : nullptr);
  }
  storages = root.findPath("2");
  startCam = root.findPath("1/2");
  eng::Node* bounds = root.findPath("1/0");
  // The bounds node holds the two corner markers as children 0 and 1, and the closet camera as
  // child 2.
  closetCam = bounds ? bounds->child(2) : nullptr;
  // Only x and y are kept, as the tap rectangle has no depth. If a marker is missing, its corner
  // keeps the value it had before.
  if (eng::Node* lo = bounds ? bounds->child(0) : nullptr)
    closetMin = {lo->position().x, lo->position().y};
  if (eng::Node* hi = bounds ? bounds->child(1) : nullptr)
    closetMax = {hi->position().x, hi->position().y};
}

void LevelRules::OnClickNextLevelBtn() {
  // A further press during the level-over sequence must not run the hook or end the level again.
  if (isLevelOver) return;
  if (isUndoActive) {
    // Undo mode is left before the level ends, so the item being taken back is settled first. The
    // click below belongs to the other branch only.
    OnClickUndoButton();
  } else {
    playSound(SoundType::click);
  }
  // Runs before EndLevel(), so the hook still sees the level in play.
  onNextButton();
  EndLevel();
}

// Reports only the loss of focus, with the progress so far as placed items against the total on a
// scale of 100; regaining focus sends nothing.
void LevelRules::onFocusChanged(bool hasFocus) {
  if (hasFocus) return;
  eng::analytics().designEvent(levelEventPrefix() + ":Focus Loose:" + std::to_string(closetNumber) +
                               ":With Accuracy " +
                               std::to_string(accuracyOnScale(placedItems, totalItems, 100)));
}

// Callbacks are identified by controller and operation name, and all three are withdrawn whether
// or not they are pending. Another operation queued to run after a blend needs its name added to
// this list.
void LevelRules::onDestroy() {
  // The after-blend list outlives the scene: nothing of this controller may stay in it.
  for (const char* op : {"AllowClosetOpen", "StartDetectingPlacement", "makeClosetDetectable"})
    CameraBlendController::RemoveCallAfterBlend({this, op});
}
