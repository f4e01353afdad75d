#pragma once
// GlobalValues: the settings and progress that several parts of the game share, as typed
// accessors over Prefs, plus the few values that live only for one run of the app.
//
// The stored accessors read the store on every call and write it on every set (nothing is
// cached here), so two callers never disagree. Flags are stored as 1 and 0.

#include "engine/object.h"

namespace eng {
class Node;
}

class GlobalValues {
 public:
  GlobalValues() = delete;

  /// The highest closet index: the game has closets 0 to 74, closet 0 being the tutorial's.
  static constexpr int totalClosets = 74;
  /// A menu panel covers the game; the level controllers ignore touches on the closet and the
  /// baskets while it is set.
  static inline bool IsPanelActive = false;
  /// Levels started in this run from level selection or by moving on to the next level.
  static inline int currentSessionCount = 0;
  /// The menu canvas that the loading scene keeps alive across scene changes.
  static inline eng::Handle<eng::Node> menuCanvas;
  /// Puts the run-time members above back to their values at the start of a run.
  static void resetRunValues();

  /// Finished or skipped. True only for a stored 1, unlike the other flags.
  static bool TutorialDone();
  static void setTutorialDone(bool done);

  /// The player went to the store's rating page.
  static bool IsRated();
  static void setIsRated(bool rated);

  static bool IsSoundOn();
  static void setIsSoundOn(bool on);
  static bool IsBgMusicOn();
  static void setIsBgMusicOn(bool on);
  static bool IsVibrationOn();
  static void setIsVibrationOn(bool on);

  /// The closet the game scene plays (shown as level CurrentCloset + 1).
  static int CurrentCloset();
  /// Stores the closet and marks it unlocked. A value past the last closet wraps to closet 1,
  /// not 0: closet 0 is the tutorial's and is only replayed when the player picks it.
  static void setCurrentCloset(int closet);
};
