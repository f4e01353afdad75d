#pragma once
// The rules of closet play, shared by the two level controllers on the main camera's node: the
// game scene's `GameManager` and the tutorial scene's `Tutorial`. Both are a LevelRules: the
// state of the level being played and the operations of closet play live here once, so a fix
// to placement, undo or the level end reaches both scenes.
//
// It opens the closet on the first tap, focuses storages, spawns and selects baskets, places
// items and takes them back in undo mode, and ends the level. Placement claims cells around
// the hit cell and keeps them pending (`listA`, with the cells above in `listB`) until the
// finger moves on or is lifted; only the commit opens the cells above the new item, so one swipe
// does not stack items on the item it has just placed. Undo keeps the cells of the item taken back
// pending the same way. What the player sees and hears goes through the `Animations` component
// beside it.
//
// Where the two controllers differ, the rules ask the controller (the hooks at the end): what a
// tap on a storage in the closet view does, what a basket tap does (SelectBasket), and what
// follows the closet's opening, a placement, an undo step, the back, undo and next buttons and
// the end of the level. A guided step may also hold back what free play shows (playsFreely).

#include <optional>
#include <vector>

#include "closet/cell_state.h"
#include "engine/math.h"
#include "engine/object.h"
#include "game/undo_mode.h"

class Basket;
class Storage;

class LevelRules : public UndoMode {
 public:
  /// The fields and operations both controllers declare as theirs (their types name it as base).
  static const eng::TypeInfo& Type();

  // ---- touch input and storage focus (touch_input.cpp) -------------------------------------
  /// Focuses `currentStorage`: its grid becomes `Layers`, the camera moves to its view and the
  /// storage moves out; swipes are taken once the camera has arrived.
  void selectStorage();
  void StartDetectingPlacement();
  void OnClickBackBtn();
  void AllowClosetOpen();
  void makeClosetDetectable();

  // ---- baskets (basket_selection.cpp) ------------------------------------------------------
  void SpawnBaskets();
  /// What a tap on a basket does once the controller takes it: selects the basket, deselects
  /// it when it is the selected one, or bounces an empty one; leaves undo mode.
  void selectBasketDeeds(Basket* selected);

  /// The HUD's next button: leaves undo mode, then ends the level.
  void OnClickNextLevelBtn();

 protected:
  /// The controller's creation: the menu canvas brought back, the camera's components, the
  /// level number shown, the ad timer started when ads may be shown.
  void awake() override;
  /// The input step: closet taps and swipes over the focused storage.
  void update() override;
  void onFocusChanged(bool hasFocus) override;
  void onDestroy() override;

  /// The level-start events, sent when the controller starts.
  void sendLevelStarted();
  /// Takes the doors, smoke, storages, cameras and tap rectangle of the closet under `root`.
  /// A closet has two doors (freezer and fridge, each with its smoke) or only the freezer door.
  void takeCloset(eng::Node& root, int doors);

 private:
  void tapCloset(eng::Vec2 pointer);
  /// The swipe step over the focused storage; false when the release step is to run.
  bool swipe(eng::Vec2 pointer);
  bool swipePlacing(eng::Vec2 pointer);
  bool swipeUndo(eng::Vec2 pointer);
  /// Why a swipe with the selected basket is refused; a press shakes the basket once per reason.
  enum class Refusal { none, wrongType, tooBig, tooShort };
  void refuse(Refusal why, Basket& basket);
  Refusal shownRefusal_ = Refusal::none;  ///< shown this press; none again once the finger lifts
  void showArrowHints(const Storage& storage, bool byColumns);
  eng::Node* hitCell(eng::Vec2 pointer) const;
};
