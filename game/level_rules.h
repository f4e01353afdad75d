#pragma once
// The rules of closet play, shared by the two level controllers on the main camera's node: the
// game scene's `GameManager` and the tutorial scene's `Tutorial`. Both are a LevelRules: the
// state of the level being played and the operations of closet play live here once, so a fix
// to placement, undo or the level end reaches both scenes.
//
// It opens the closet on the first tap, focuses storages, spawns and selects baskets, places
// items and takes them back in undo mode, and ends the level. What the player sees and hears
// goes through the `Animations` component beside it.
//
// The controller is built of layers, each a class in its own files that owns its own fields
// and calls only the layers below it; LevelRules is the top one, the component content names:
//
//   LevelRules       level_rules.h       the component's declaration, creation, start events,
//                                        closet parts, next button, focus event and clean-up
//   TouchInput       touch_input.h       the per-frame input step, storage focus, back button
//   BasketSelection  basket_selection.h  spawning the baskets, a basket tap's selection
//   UndoMode         undo_mode.h         taking items back, the undo button
//   ItemPlacement    item_placement.h    claiming cells for an item, the commit
//   LevelCompletion  level_completion.h  the level end, the skip, the ad timer
//   LevelState       level_state.h       scene references, shared play state, the hooks
//
// Where the two controllers differ, the layers ask the controller: what a basket tap does
// (LevelController::SelectBasket) and the hooks of LevelState.

#include "game/touch_input.h"

namespace eng {
class Node;
}

class LevelRules : public TouchInput {
 public:
  /// The fields and operations both controllers declare as theirs (their types name it as base).
  static const eng::TypeInfo& Type();

  /// The HUD's next button: leaves undo mode, then ends the level.
  void OnClickNextLevelBtn();

 protected:
  /// The controller's creation: the menu canvas brought back, the camera's components, the
  /// level number shown, the ad timer started when ads may be shown.
  void awake() override;
  void onFocusChanged(bool hasFocus) override;
  void onDestroy() override;

  /// The level-start events, sent when the controller starts.
  void sendLevelStarted();
  /// Takes the doors, smoke, storages, cameras and tap rectangle of the closet under `root`.
  /// A closet has two doors (freezer and fridge, each with its smoke) or only the freezer door.
  void takeCloset(eng::Node& root, int doors);
};
