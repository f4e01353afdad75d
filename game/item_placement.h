#pragma once
// Item placement, the layer of the level controller above its level end (level_rules.h): the
// search for room around the hit cell, the claim of the cells, and the commit that opens the
// cells above the last placed item.
//
// A placement claims cells around the hit cell and keeps them pending (`listA`, with the cells
// above in `listB`) until the finger moves on or is lifted; only the commit opens the cells above
// the new item, so one swipe does not stack items on the item it has just placed. Undo keeps the
// cells of the item taken back pending in `listA` the same way (undo_mode.h).

#include <vector>

#include "closet/cell_state.h"
#include "engine/math.h"
#include "game/level_completion.h"

namespace eng {
class Node;
}

class ItemPlacement : public LevelCompletion {
 public:
  std::vector<eng::IVec3> listA;  ///< pending cells of the last placement or undo step
  std::vector<eng::IVec3> listB;  ///< cells above the last placed item, opened at the commit
  eng::Vec2 size{0};              ///< cells per row and rows of the layer being searched
  eng::IVec2 index2D{0};          ///< result of the last neighbour function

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

 private:
  /// The hit layer's cell states for the footprint search, kept between placements.
  std::vector<CellState> layerCells;
  bool refusePlacement(eng::IVec3 hit);
  void commitIfMovedOn(eng::IVec3 hit);
};
