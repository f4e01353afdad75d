#pragma once
// The end of a level, the layer of the level controller above its state (level_rules.h): the
// level-over sequence when the last item is in or the next button is pressed, the skip through
// a rewarded ad, and the ad timer that paces the interstitials on storage taps.

#include "engine/sequence.h"
#include "game/level_state.h"

class LevelCompletion : public LevelState {
 public:
  /// The level has ended (GameOver has begun, or a skip was rewarded): from then on it takes no
  /// placement, no storage focus and no HUD input, its pending after-blend callbacks do nothing,
  /// and it cannot end again.
  bool isLevelOver = false;
  int timeSinceLastAd = 0;  ///< whole seconds of real time counted by the ad timer

  /// Ends the level through GameOver, unless it has ended already.
  void EndLevel();
  eng::Sequence GameOver();
  void WatchAdToSkipLevel();
  void SkipLevel(bool isDone);
  /// Counts `timeSinceLastAd` up once a second of real time, for the whole level.
  eng::Sequence AdTimer();
};
