#include "game/undo_mode.h"

#include <algorithm>
#include <limits>
#include <string>

#include "closet/basket.h"
#include "closet/cell_state.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/node.h"
#include "feedback/animations.h"
#include "game/level_sound.h"

namespace {

/// Another item rests on the item of `cells`: a cell directly above one of them, not the
/// item's own, is occupied.
bool isCoveredByAnotherItem(const eng::Node& grid, const std::vector<eng::IVec3>& cells) {
  for (eng::IVec3 p : cells) {
    const eng::IVec3 above = p + eng::IVec3{0, 1, 0};
    if (above.y >= grid.childCount() || holdsCell(cells, above)) continue;
    const eng::Node* cell = cellAt(grid, above);
    if (cell && cell->tag == cell_tag::kPlaced) return true;
  }
  return false;
}

}  // namespace

bool UndoMode::UndoItemInGrid(eng::Node* hit) {
  Storage* storage = currentStorage.get();
  const std::optional<eng::IVec3> address = hit ? cellAddress(*hit) : std::nullopt;
  if (!storage || !address) return false;
  if (holdsCell(listA, *address)) return false;  // still on the item taken back last

  std::vector<ItemInfo>& records = storage->itemInfoList;
  const auto found = std::find_if(records.rbegin(), records.rend(), [&](const ItemInfo& record) {
    return holdsCell(record.points, *address);
  });
  if (found == records.rend()) return false;  // no item of the player's there

  // Commit the previous step first: the cells of the item taken back last are still tagged
  // "placed" while pending, and must not hold up the item that item rested on.
  if (!listA.empty()) deactivecollidersofCurrentLayer();
  const eng::Node& grid = *hit->parent()->parent()->parent();
  if (isCoveredByAnotherItem(grid, found->points)) return false;

  listA = found->points;
  storage->capacity += static_cast<int>(found->points.size());
  Basket* basket = found->basket.get();
  eng::Node* item = found->item.get();
  if (basket && item) {
    basket->ReAddBasketItem(*item);
  }
  records.erase(std::next(found).base());
  return true;
}

void UndoMode::deactivecollidersofCurrentLayer() {
  if (eng::Node* grid = Layers.get()) {
    for (eng::IVec3 at : listA)
      if (eng::Node* cell = cellAt(*grid, at)) makeUnsupported(*cell);
  }
  listA.clear();
}

void UndoMode::makingStorageReadyForUndo() {
  if (!listA.empty()) activecollidersofUperLayer();
  reconfigureGrid(true);
}

void UndoMode::makingStorageReadyForPlacing() {
  if (!listA.empty()) deactivecollidersofCurrentLayer();
  reconfigureGrid(false);
}

void UndoMode::reconfigureGrid(bool forUndo) {
  eng::Node* grid = Layers.get();
  if (!grid) return;
  const eng::IVec3 dims = gridDims(*grid);
  std::vector<CellState> cells = readCells(*grid, dims);
  if (forUndo) {
    readyForUndo(cells);
  } else {
    readyForPlacing(cells, dims);
  }
  writeCells(*grid, dims, cells);
}

void UndoMode::SelectPreviousBasket() {
  currentBasket = previousBasket;
  previousBasket = nullptr;
  Basket* basket = currentBasket.get();
  if (!basket) return;
  if (Animations* a = animations.get()) a->SelectBasket(&basket->node());
  refreshItemDistance();
}

void UndoMode::OnClickUndoButton() {
  if (isLevelOver) return;
  lastScreenPoint = eng::Vec2(-std::numeric_limits<float>::infinity());
  Storage* storage = currentStorage.get();
  eng::Node* items = storage ? storage->itemsContainer() : nullptr;
  Animations* a = animations.get();
  if (!isUndoActive) {
    if (a) a->ScaleUndoButton(1.15f);  // the grown button shows the mode is on
    if (Basket* basket = currentBasket.get()) {
      previousBasket = basket;
      SelectBasket(basket);  // deselects it
    }
    if (a && storage) a->ShakeUndoItems(items, storage->storageType, storage);
    makingStorageReadyForUndo();
  } else {
    if (a) a->ScaleUndoButton(1);
    if (a && items && items->childCount() > 0) a->StopShakeUndoItems(items, storage->storageType);
    if (previousBasket && !currentBasket) SelectPreviousBasket();
    makingStorageReadyForPlacing();
  }
  onUndoButton();
  isUndoActive = !isUndoActive;
  playSound(SoundType::click);
}
