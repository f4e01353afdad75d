#include "game/item_placement.h"

#include <string>

#include "closet/basket.h"
#include "closet/cell_state.h"
#include "closet/grid_cell.h"
#include "closet/item_footprint.h"
#include "closet/storage.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "feedback/animations.h"
#include "feedback/hud_children.h"

eng::IVec2 ItemPlacement::topIndexFun(eng::IVec2 p) {
  index2D = static_cast<float>(p.y + 1) < size.y ? eng::IVec2{p.x, p.y + 1} : kNoGridPosition;
  return index2D;
}

eng::IVec2 ItemPlacement::downIndexFun(eng::IVec2 p) {
  index2D = p.y - 1 >= 0 ? eng::IVec2{p.x, p.y - 1} : kNoGridPosition;
  return index2D;
}

eng::IVec2 ItemPlacement::leftIndexFun(eng::IVec2 p) {
  index2D = p.x - 1 >= 0 ? eng::IVec2{p.x - 1, p.y} : kNoGridPosition;
  return index2D;
}

eng::IVec2 ItemPlacement::rightIndexFun(eng::IVec2 p) {
  index2D = static_cast<float>(p.x + 1) < size.x ? eng::IVec2{p.x + 1, p.y} : kNoGridPosition;
  return index2D;
}

void ItemPlacement::commitIfMovedOn(eng::IVec3 hit) {
  // While the finger stays on the item just placed nothing happens; the first move onto
  // another cell opens the cells above that item.
  if (listA.empty() || holdsCell(listA, hit)) return;
  lastScreenPoint = eng::Input::pointer().position;
  activecollidersofUperLayer();
}

bool ItemPlacement::refusePlacement(eng::IVec3 hit) {
  commitIfMovedOn(hit);
  return false;
}

bool ItemPlacement::placeItemInGrid(eng::Node* hit) {
  Storage* storage = currentStorage.get();
  Basket* basket = currentBasket.get();
  const std::optional<eng::IVec3> address = hit ? cellAddress(*hit) : std::nullopt;
  if (!storage || !basket || basket->itemCount < 1 || !address) return false;
  eng::Node* items = storage->itemsContainer();
  if (!items) {
    eng::Log::error("storage \"" + storage->node().name + "\" has no items container (child 2)");
    return false;
  }
  eng::Node& rowNode = *hit->parent();
  eng::Node& layerNode = *rowNode.parent();
  eng::Node& grid = *layerNode.parent();
  const eng::IVec3 itemSize = basket->itemSize;
  const int hitLayer = address->y;

  // An occupied or pre-filled hit cell, or too few layers left above it for a tall item.
  if (hit->tag != cell_tag::kFree || grid.childCount() < hitLayer + itemSize.y)
    return refusePlacement(*address);
  size = {static_cast<float>(rowNode.childCount()), static_cast<float>(layerNode.childCount())};
  const eng::IVec2 layerSize{rowNode.childCount(), layerNode.childCount()};
  layerCells.assign(static_cast<size_t>(layerSize.x * layerSize.y), kUnsupportedCell);
  for (int r = 0; r < layerSize.y; ++r)
    for (int c = 0; c < layerSize.x; ++c)
      if (const eng::Node* cell = layerNode.child(r)->child(c))
        layerCells[r * layerSize.x + c] = cellState(*cell);
  const std::optional<eng::IVec2> start =
      findFootprint(layerCells.data(), layerSize, {address->x, address->z}, itemSize);
  if (!start) return refusePlacement(*address);
  eng::Node* item = basket->GetLastItemFromBasket();
  if (!item) {
    eng::Log::error("basket \"" + basket->node().name + "\" counts " +
                    std::to_string(basket->itemCount) + " items but has no item node for the top");
    return refusePlacement(*address);
  }

  commitIfMovedOn(*address);
  for (eng::IVec3 at : itemCells(*start, hitLayer, itemSize, grid.childCount(), &listB)) {
    eng::Node* cell = cellAt(grid, at);
    if (!cell) continue;
    setCellState(*cell, kPlacedCell);
    listA.push_back(at);
  }

  // The middle of the footprint, at the height of its bottom layer.
  const eng::Vec3 p1 = cellAt(grid, {start->x, hitLayer, start->y})->localPosition();
  const eng::Vec3 p2 =
      cellAt(grid, {start->x + itemSize.x - 1, hitLayer, start->y + itemSize.z - 1})
          ->localPosition();
  const eng::Vec3 target{(p1.x + p2.x) / 2, p1.y, (p1.z + p2.z) / 2};

  item->setParent(items, true);
  storage->itemInfoList.emplace_back(item, listA, basket);
  Animations* a = animations.get();
  if (a) a->PlaceItem(item, target, basket->itemType);

  if (storage->capacity == storage->totalCapacity && a && playsFreely())
    a->showUndoBtn(hudChild(hud_child::kUndoButton));
  storage->capacity -= static_cast<int>(listA.size());
  if (storage->capacity == 0 && a) a->ShowAnimatedText(TextType::Appreciate);
  return true;
}

void ItemPlacement::activecollidersofUperLayer() {
  if (eng::Node* grid = Layers.get()) {
    for (eng::IVec3 at : listB)
      if (eng::Node* cell = cellAt(*grid, at)) makeFree(*cell);
  }
  listA.clear();
  listB.clear();
}
