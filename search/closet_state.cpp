/*
 * Keeps a closet's numbers in step as items go in and come out. One placement or take-back changes
 * four things together: the storage's cells, its capacity, the basket's count and the list of
 * placed items. place leaves type, rail height and capacity to mayGoIn, and takeBack leaves the
 * resting-item test to mayTakeBack, so callers ask those first.
 */
#include "search/closet_state.h"

#include <algorithm>
#include <utility>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/item_footprint.h"
#include "closet/storage.h"
#include "engine/node.h"
#include "feedback/hanger_storage.h"

int ClosetState::itemsLeft() const {
  int n = 0;
  for (const BasketState& b : baskets) n += b.count;
  return n;
}

bool mayGoIn(const StorageState& s, const BasketState& b) {
  const bool railHolds = s.type != StorageType::hang || s.railHeight >= b.height;
  return b.type == s.type && s.dims.x >= b.size.x && s.dims.y >= b.size.y && railHolds &&
         b.count >= 1 && s.capacity > 0;
}

// Every refusal returns before the first write, so a false result leaves the closet and `claimed`
// as they were. The storage and basket indices are not range-checked.
bool place(ClosetState& closet, int storage, int basket, eng::IVec3 hit,
           std::vector<eng::IVec3>* claimed) {
  StorageState& s = closet.storages[storage];
  BasketState& b = closet.baskets[basket];
  if (b.count < 1 || hit.x < 0 || hit.y < 0 || hit.z < 0 || hit.x >= s.dims.x ||
      hit.y >= s.dims.y || hit.z >= s.dims.z)
    return false;
  // In 4 layers, an item 2 high fits from layer 2 (2 + 2 = 4) but not from layer 3.
  if (!isFree(s.at(hit)) || s.dims.y < hit.y + b.size.y) return false;
  const CellState* layer = &s.cells[cellIndex(s.dims, {0, hit.y, 0})];
  const auto start = findFootprint(layer, {s.dims.x, s.dims.z}, {hit.x, hit.z}, b.size);
  if (!start) return false;
  PlacedItem item{storage, basket, itemCells(*start, hit.y, b.size, s.dims.y)};
  for (eng::IVec3 at : item.cells) s.cells[cellIndex(s.dims, at)] = kPlacedCell;
  // The finger is lifted: the cells over the item's top layer open.
  const int above = hit.y + b.size.y;
  // An item 2 high placed at layer 1 gives above = 3, so only its layer 2 cells open the ones over
  // them.
  if (above < s.dims.y)
    for (eng::IVec3 at : item.cells)
      if (at.y == above - 1) s.cells[cellIndex(s.dims, {at.x, above, at.z})] = kFreeCell;
  s.capacity -= static_cast<int>(item.cells.size());
  --b.count;
  // Copied before the move below empties the item.
  if (claimed) *claimed = item.cells;
  closet.items.push_back(std::move(item));
  return true;
}

bool fingerReaches(const StorageState& s, eng::IVec3 at, bool undoMode,
                   const std::vector<eng::IVec3>& own) {
  const eng::IVec3 front = at + eng::IVec3{0, 1, 1};
  if (front.y >= s.dims.y || front.z >= s.dims.z || holdsCell(own, front)) return true;
  const CellState hider = s.at(front);
  return undoMode ? !supports(hider) : !isActive(hider);
}

bool mayTakeBack(const ClosetState& closet, int item) {
  const PlacedItem& p = closet.items[item];
  const StorageState& s = closet.storages[p.storage];
  // The item's own upper cells are skipped, or an item two layers high would block itself.
  return std::none_of(p.cells.begin(), p.cells.end(), [&](eng::IVec3 c) {
    const eng::IVec3 above = c + eng::IVec3{0, 1, 0};
    return above.y < s.dims.y && !holdsCell(p.cells, above) && tagOf(s.at(above)) == kPlacedTag;
  });
}

// Erasing shifts every later item's index down by one, so indices held by a caller go stale.
void takeBack(ClosetState& closet, int item) {
  const PlacedItem p = std::move(closet.items[item]);
  closet.items.erase(closet.items.begin() + item);
  StorageState& s = closet.storages[p.storage];
  readyForUndo(s.cells);
  for (eng::IVec3 at : p.cells) s.cells[cellIndex(s.dims, at)] = kUnsupportedCell;
  readyForPlacing(s.cells, s.dims);
  s.capacity += static_cast<int>(p.cells.size());
  ++closet.baskets[p.basket].count;
}

BasketState basketState(const Basket& b) {
  return {b.itemType, b.itemSize, b.hangerHeight, b.itemCount};
}

bool readStorage(const Storage& storage, int index, StorageState* out) {
  if (storage.clickBehaviour != StorageClickBehaviour::moveOut &&
      storage.clickBehaviour != StorageClickBehaviour::breakIce)
    return false;
  StorageState s;
  s.index = index;
  s.type = storage.storageType;
  s.dims = storage.builtDims();
  if (s.dims.x < 1 || s.dims.y < 1 || s.dims.z < 1) return false;
  if (const auto* rail = dynamic_cast<const HangerStorage*>(&storage))
    s.railHeight = rail->hangerHeight;
  s.capacity = storage.capacity;
  const eng::Node* grid = storage.gridRoot();
  // A grid without children counts as not built yet, and its cells then come from the prefilled
  // ones.
  s.cells = grid && grid->childCount() > 0 ? readCells(*grid, s.dims)
                                           : builtCells(s.dims, storage.prefilledCells());
  *out = std::move(s);
  return true;
}
