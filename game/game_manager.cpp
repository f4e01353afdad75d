/*
 * Starts a level and decides what the player's taps do. On start it reports the level, brings up
 * the menu and loads the closet, which it hands to takeCloset before framing the closed view.
 * Basket taps go straight to selectBasketDeeds; a storage tap may be taken by an interstitial, and
 * otherwise acts by the storage's click behaviour.
 */
#include "game/game_manager.h"

#include <string>

#include "closet/closet_catalog.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/virtual_camera.h"
#include "feedback/play_area_fit.h"
#include "menus/main_menu.h"
#include "services/ad_manager.h"
#include "values/global_values.h"

namespace {
constexpr float kMenuButtonsDelay = 0.25f;  // the menu buttons pop in from then on
}  // namespace

const eng::TypeInfo& GameManager::Type() {
  static const eng::TypeInfo type =
      eng::describe<GameManager>("GameManager", &LevelRules::Type())
          .field("hintGuide", &GameManager::hintGuide)
          .op("initialize_Closet", &GameManager::initialize_Closet)
          .op("WatchAdToUnLockStorage", &GameManager::WatchAdToUnLockStorage)
          .op("UnlockStorageAndSelect", &GameManager::UnlockStorageAndSelect)
          .op("OnClickHintButton", &GameManager::OnClickHintButton)
          .op("HintForAd", &GameManager::HintForAd);
  return type;
}

void GameManager::start() {
  sendLevelStarted();
  // The icons are shown before the closet loads, so the framing set up there can ask the menu
  // where they are.
  if (MainMenu* menu = mainMenu.get()) {
    menu->showHomeIcons();
    menu->animateMenuButtons(kMenuButtonsDelay);
  }
  initialize_Closet();
}

void GameManager::initialize_Closet() {
  const int n = GlobalValues::CurrentCloset();
  auto model = eng::Resources::Load<eng::Prefab>(closetModelPath(n));
  if (!model) return;  // reported as a content error by Resources
  takeCloset(*eng::Engine::current().instantiate(model->root()), 2);
  // The closed closet is framed clear of the home icons, which show over it until it opens.
  auto* fit = mainCamera ? mainCamera->node().getComponent<PlayAreaFit>() : nullptr;
  auto* closedView = startCam ? startCam->getComponent<eng::VirtualCamera>() : nullptr;
  // Framing is skipped when either part is missing; the closet has been taken by then and stays in
  // play. The callback holds a copy of the menu handle, not `this`, and looks the menu up on each
  // call, so a menu that is gone gives no rectangle.
  if (fit && closedView)
    fit->fitBeside(*closedView, [menu = mainMenu]() -> std::optional<eng::Rect> {
      const MainMenu* m = menu.get();
      return m ? m->homeIconsShownRect() : std::nullopt;
    });
}

void GameManager::SelectBasket(Basket* selected) { selectBasketDeeds(selected); }

// Returns true when the tap is used up and false to let the scan try further storages. The index
// is unnamed because no branch needs it.
bool GameManager::onStorageTapped(int, Storage& storage) {
  // An interstitial instead of this storage; the scan goes on over the others.
  if (AdManager::ShowStorageTapInterstitial(timeSinceLastAd)) return false;
  // Comes after the interstitial check, so an ad can take the tap whatever the behaviour is.
  switch (storage.clickBehaviour) {
    case StorageClickBehaviour::breakIce:
      storage.breakIce();
      break;
    case StorageClickBehaviour::showAd:
      WatchAdToUnLockStorage();
      break;
    case StorageClickBehaviour::moveOut:
      selectStorage();
      break;
    case StorageClickBehaviour::startTimedChallenge:
    // Neither case acts, yet the tap still counts as used and the scan ends here.
    case StorageClickBehaviour::doNothing:
      break;
  }
  return true;
}
