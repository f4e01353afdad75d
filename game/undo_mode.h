#pragma once
// Undo mode, the layer of the level controller above placement (level_rules.h): taking the
// player's items back out of the focused storage, switching its grid between the placing and
// the undo configuration, and the undo button that switches the mode.

#include "engine/object.h"
#include "game/item_placement.h"

class Basket;

class UndoMode : public ItemPlacement {
 public:
  bool isUndoActive = false;
  eng::Handle<Basket> previousBasket;  ///< selected again when undo mode ends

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
  /// Switches undo mode on or off (the HUD's undo button). Going in deselects the selected
  /// basket through the controller's SelectBasket; coming out selects it again.
  void OnClickUndoButton();

 private:
  /// Switches the focused grid to the undo or the placing configuration (cell_state.h).
  void reconfigureGrid(bool forUndo);
};
