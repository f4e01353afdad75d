// Basket selection of the level controller.

#include "game/basket.h"
#include "game/game_manager.h"

void GameManager::SelectPreviousBasket() {
  currentBasket = previousBasket;
  previousBasket = nullptr;
  Basket* basket = currentBasket.get();
  if (!basket) return;
  if (feedback.selectBasket) feedback.selectBasket(*basket);
  // Swipe steps while placing are one item wide and one item deep.
  itemDistance = {unitDistance.x * static_cast<float>(basket->itemSize.x),
                  unitDistance.y * static_cast<float>(basket->itemSize.z)};
}
