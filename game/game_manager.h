#pragma once
// The level controller of the game scene, on the main camera's node: closet play by the rules
// of LevelRules on the closet "_Fridges/" + CurrentCloset, which it loads when it starts.
//
// What is the game scene's own: a tap on a storage in the closet view acts by the storage's
// click behaviour (focus it, break its ice, offer the rewarded ad that unlocks it, or nothing),
// and now and then an interstitial takes the tap instead; every basket tap is taken.

#include "engine/component.h"
#include "game/level_rules.h"

class GameManager : public eng::ComponentOf<GameManager, LevelRules> {
 public:
  static const eng::TypeInfo& Type();

  /// Loads "_Fridges/" + CurrentCloset and takes its doors, cameras and storages.
  void initialize_Closet();

  /// Selects, deselects or refuses a basket the player tapped.
  void SelectBasket(Basket* selected) override;

  // ---- storages locked behind a rewarded ad (storage_unlock.cpp) ---------------------------
  void WatchAdToUnLockStorage();
  void UnlockStorageAndSelect(bool isDone);
  eng::Sequence unlockAndSelect();

 protected:
  void start() override;
  bool onStorageTapped(int index, Storage& storage) override;
};
