/*
 * Small lookups and sums over the level's state that fall back to null, zero or the old value when
 * something is absent.
 */
#include "game/level_state.h"

#include "closet/basket.h"
#include "engine/node.h"

eng::Node* LevelState::hudChild(int index) const {
  return gameplayUI ? gameplayUI->child(index) : nullptr;
}

float LevelState::accuracy() const {
  return totalItems > 0 ? static_cast<float>(placedItems) / static_cast<float>(totalItems) : 0.0f;
}

void LevelState::refreshItemDistance() {
  const Basket* b = currentBasket.get();
  if (!b) return;
  // An item two cells wide turns a 30-pixel step into 60.
  itemDistance = {unitDistance.x * static_cast<float>(b->itemSize.x),
                  unitDistance.y * static_cast<float>(b->itemSize.z)};
}
