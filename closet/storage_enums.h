#pragma once
// What a storage takes and what a tap on it does in the closet view. Content stores both by
// number, so the values are fixed.

enum class StorageType {
  hang = 0,  ///< hung on a rail; such a storage is always a HangerStorage
  place = 1,
  stand = 2,
  iceCream = 3,
  eggs = 4,
};

enum class StorageClickBehaviour {
  moveOut = 0,              ///< focuses the storage
  startTimedChallenge = 1,  ///< only the closet tap sound
  showAd = 2,               ///< locked: a rewarded ad unlocks and focuses it
  breakIce = 3,             ///< frozen: taps break the ice, the fourth frees it
  doNothing = 4,            ///< only the closet tap sound (while the unlock animation plays)
};
