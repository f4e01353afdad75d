#include "game/level_completion.h"

#include <string>

#include "closet/closet_information.h"
#include "closet/storage.h"
#include "engine/analytics.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/virtual_camera.h"
#include "feedback/animations.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/hud_children.h"
#include "game/level_accuracy.h"
#include "game/level_events.h"
#include "game/level_sound.h"
#include "menus/main_menu.h"
#include "services/rewarded_ad.h"
#include "values/global_values.h"

namespace {

/// The accuracy on the scale the level-end events use: 0 to 10, truncated.
std::string tenths(const LevelState& level) {
  return std::to_string(accuracyOnScale(level.placedItems, level.totalItems, 10));
}

}  // namespace

void LevelCompletion::EndLevel() {
  if (isLevelOver) return;
  isLevelOver = true;
  startSequence(GameOver(), "GameOver");
}

eng::Sequence LevelCompletion::GameOver() {
  const std::string n = std::to_string(GlobalValues::CurrentCloset());
  eng::analytics().designEvent(levelEventPrefix() + ":Level:" + n + "Completed:" + n +
                               " With Accuracy " + tenths(*this));
  onLevelFinished();
  isClosetDetectable = false;
  Animations* a = animations.get();
  if (a) a->SlideOutBaskets(contentPanel.get());
  if (eng::Node* hud = gameplayUI.get())
    for (int i = hud_child::kFirstButton; i < hud->childCount(); ++i)
      if (eng::Button* button = hud->child(i)->getComponent<eng::Button>())
        button->interactable = false;

  const eng::VirtualCamera* closetView =
      closetCam ? closetCam->getComponent<eng::VirtualCamera>() : nullptr;
  if (!closetView || closetView->priority == 0) {
    // A storage view is live: back to the start view, the storage back in its place.
    co_await eng::waitSeconds(1);
    if (CameraBlendController* blend = cameraBlendController.get())
      blend->SwitchToCamera(startCam.get(), 1.2f);
    if ((a = animations.get())) {
      a->hideBackBtn();
      a->hideUndoBtn();
    }
    if (Storage* s = currentStorage.get()) s->moveInAnimation();
  }
  if ((a = animations.get())) {
    a->HideNextBtn();
    a->HideProgressBar();
  }
  if (eng::Node* panel = contentPanel.get())
    if (eng::Node* bar = panel->parent() ? panel->parent()->parent() : nullptr)
      bar->setActive(false);
  co_await eng::waitSeconds(1);
  if ((a = animations.get())) {
    const ClosetInformation* info = closetInfo.get();
    a->CloseCloset(doorLeft.get(), info && info->Freezer, doorRight.get(), info && info->Fridge,
                   smokeeffects);
  }
  co_await eng::waitSeconds(1);
  for (const auto& effect : Completion_PS)
    if (eng::Node* n = effect.get()) n->setActive(true);
  co_await eng::waitSeconds(1);
  playSound(SoundType::levelComplete);
  // The level-complete screen takes over from here.
  if (MainMenu* menu = mainMenu.get()) {
    menu->showItemsPlaced(placedItems, totalItems);
    menu->openandAnimationCompletePanel(accuracy());
  }
}

void LevelCompletion::WatchAdToSkipLevel() {
  if (isLevelOver) return;
  playSound(SoundType::click);
  requestRewardedAd([self = eng::Handle<LevelCompletion>(this)](bool isDone) {
    if (LevelCompletion* gm = self.get()) gm->SkipLevel(isDone);
  });
}

void LevelCompletion::SkipLevel(bool isDone) {
  if (!isDone || isLevelOver) return;
  isLevelOver = true;
  onLevelFinished();
  const std::string n = std::to_string(GlobalValues::CurrentCloset());
  eng::analytics().designEvent(levelEventPrefix() + ":Level:" + n + "Skipped With Ad:" + n +
                               " With Accuracy " + tenths(*this) + " Accuracy");
  if (MainMenu* menu = mainMenu.get()) menu->LoadNextLevelAfter(0.2f);
}

eng::Sequence LevelCompletion::AdTimer() {
  for (;;) {
    co_await eng::waitRealSeconds(1);
    ++timeSinceLastAd;
  }
}
