// A storage locked behind a rewarded ad: the ad, the chains falling, and the focus that follows
// unless the player has tapped elsewhere in the closet meanwhile.

#include "closet/storage.h"
#include "engine/node.h"
#include "game/game_manager.h"
#include "game/level_sound.h"
#include "services/rewarded_ad.h"

void GameManager::WatchAdToUnLockStorage() {
  playSound(SoundType::click);
  requestRewardedAd([self = eng::Handle<GameManager>(this)](bool isDone) {
    if (GameManager* gm = self.get()) gm->UnlockStorageAndSelect(isDone);
  });
}

void GameManager::UnlockStorageAndSelect(bool isDone) {
  if (isDone) startSequence(unlockAndSelect(), "unlockAndSelect");
}

eng::Sequence GameManager::unlockAndSelect() {
  eng::Handle<Storage> s = currentStorage;
  if (!s) co_return;
  s->playUnlockAnimation();
  s->clickBehaviour = StorageClickBehaviour::doNothing;  // taps do nothing while the chains fall
  co_await eng::waitSeconds(1.5);
  if (!s) co_return;
  if (eng::Node* chains = s->chainAnimParent.get()) chains->setActive(false);
  s->clickBehaviour = StorageClickBehaviour::moveOut;
  if (currentStorage == s) selectStorage();
}
