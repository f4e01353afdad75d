#include "game/game_manager.h"

#include "engine/node.h"
#include "game/basket.h"
#include "game/storage.h"

const eng::TypeInfo& GameManager::Type() {
  static const eng::TypeInfo type =
      eng::describe<GameManager>("GameManager")
          .field("gameplayUI", &GameManager::gameplayUI)
          .field("currentStorage", &GameManager::currentStorage)
          .field("Layers", &GameManager::Layers)
          .field("currentBasket", &GameManager::currentBasket)
          .field("previousBasket", &GameManager::previousBasket)
          .field("isUndoActive", &GameManager::isUndoActive)
          .field("lastScreenPoint", &GameManager::lastScreenPoint)
          .field("listA", &GameManager::listA)
          .field("listB", &GameManager::listB)
          .field("size", &GameManager::size)
          .field("index2D", &GameManager::index2D)
          .field("unitDistance", &GameManager::unitDistance)
          .field("itemDistance", &GameManager::itemDistance)
          .op("activecollidersofUperLayer", &GameManager::activecollidersofUperLayer)
          .op("deactivecollidersofCurrentLayer", &GameManager::deactivecollidersofCurrentLayer)
          .op("makingStorageReadyForUndo", &GameManager::makingStorageReadyForUndo)
          .op("makingStorageReadyForPlacing", &GameManager::makingStorageReadyForPlacing)
          .op("SelectPreviousBasket", &GameManager::SelectPreviousBasket);
  return type;
}
