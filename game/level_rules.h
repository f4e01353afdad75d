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
#include "game/level_completion.h"

class Basket;
class Storage;

class LevelRules : public LevelCompletion {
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

  // ---- placement ---------------------------------------------------------------------------
  /// Puts the selected basket's top item into the free cells nearest the hit unit cell. True
  /// when an item went in. The caller has checked that a storage is focused and that a basket
  /// of the storage's type with an item left is selected.
  bool placeItemInGrid(eng::Node* hit);
  /// Neighbours of a grid position within the layer of `size`; (-1, -1) when outside. Each
  /// also stores its result in `index2D`. Top and down are the next and previous row.
  eng::IVec2 topIndexFun(eng::IVec2 p);
  eng::IVec2 downIndexFun(eng::IVec2 p);
  eng::IVec2 leftIndexFun(eng::IVec2 p);
  eng::IVec2 rightIndexFun(eng::IVec2 p);
  /// Commits the last placement: the cells above it become free; no cell stays pending.
  void activecollidersofUperLayer();

  // ---- undo mode ---------------------------------------------------------------------------
  /// Takes back the player's item that occupies the hit cell, unless another item rests on it.
  /// True when the item went back to its basket.
  bool UndoItemInGrid(eng::Node* hit);
  /// Commits the last undo step: the taken-back item's cells become unsupported.
  void deactivecollidersofCurrentLayer();
  /// Undo configuration: only occupied and pre-filled cells keep their colliders.
  void makingStorageReadyForUndo();
  /// Placing configuration: every supported cell that is switched off becomes free.
  void makingStorageReadyForPlacing();
  /// Selects again the basket that was selected when undo mode began.
  void SelectPreviousBasket();
  /// Switches undo mode on or off (the HUD's undo button).
  void OnClickUndoButton();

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
  void refreshItemDistance();
  /// Switches the focused grid to the undo or the placing configuration (cell_state.h).
  void reconfigureGrid(bool forUndo);

  /// The hit layer's cell states for the footprint search, kept between placements.
  std::vector<CellState> layerCells;
  bool refusePlacement(eng::IVec3 hit);
  void commitIfMovedOn(eng::IVec3 hit);
};
