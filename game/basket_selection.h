#pragma once
// The baskets of the level, the layer of the level controller above undo mode (level_rules.h):
// spawning them into the basket bar, and the selection a tap on a basket asks for.

#include "game/undo_mode.h"

class Basket;

class BasketSelection : public UndoMode {
 public:
  /// Fills the basket bar with the closet's baskets and counts their items into `totalItems`.
  void SpawnBaskets();
  /// What a tap on a basket does once the controller takes it: selects the basket, deselects
  /// it when it is the selected one, or bounces an empty one; leaves undo mode.
  void selectBasketDeeds(Basket* selected);
};
