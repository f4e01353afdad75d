#pragma once
// The record of one item the player has put into a storage and not taken back.

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Node;
}
class Basket;

struct ItemInfo {
  /// Keeps its own copy of `points`: the caller's pending-cell list goes on changing.
  ItemInfo(eng::Handle<eng::Node> item, std::vector<eng::IVec3> points, eng::Handle<Basket> basket)
      : basket(basket), item(item), points(std::move(points)) {}

  eng::Handle<Basket> basket;      ///< where the item came from and goes back to on undo
  eng::Handle<eng::Node> item;     ///< now a child of the storage's items container
  std::vector<eng::IVec3> points;  ///< the cell addresses it occupies
};
