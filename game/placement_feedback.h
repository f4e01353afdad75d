#pragma once
// What the player sees and hears when an item goes into a storage or comes back out, as hooks
// that the level controller's owner sets to the scene animations, HUD animations and the tween
// service. An empty hook does nothing, so the grid logic runs on its own (tests, tools).

#include <functional>

#include "engine/math.h"
#include "game/storage_enums.h"

namespace eng {
class Node;
}
class Basket;

struct PlacementFeedback {
  /// The item's drop into the storage: sets its local position (under the items container) to
  /// `target` and plays the placing animation and sound for the item's type.
  std::function<void(eng::Node& item, eng::Vec3 target, StorageType type)> placeItem;
  /// Shows the undo button (`undoButton` may be null when the HUD lacks it).
  std::function<void(eng::Node* undoButton)> showUndoButton;
  /// The cheer text for a storage the player has just filled.
  std::function<void()> showAppreciateText;
  /// Stops every tween of an item that is going back to its basket (it may be shaking).
  std::function<void(eng::Node& item)> stopItemTweens;
  /// The selection animation of a basket selected again when undo mode ends.
  std::function<void(Basket& basket)> selectBasket;
};
