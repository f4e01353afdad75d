#pragma once
// A closet in play as plain numbers, for the closet search: the storages a player can put items
// into, with every cell's state, the baskets with the items left in them, and the items the
// player has put in. Moves on it place and take back through the same rules as the game
// (closet/item_footprint.h, closet/cell_state.h), so a move found here is a move the game makes,
// and `closet-solve` replays every solution through the game's own level controller to prove
// it.
//
// A placement here is the game's tap on a cell followed by the lifted finger: the item's cells
// are claimed and the cells above it open at once.

#include <vector>

#include "closet/cell_state.h"
#include "closet/storage_enums.h"
#include "engine/math.h"

namespace eng {
class Node;
}
class Basket;
class Storage;

/// A storage a player can put items into (open, or frozen: a few taps free it).
struct StorageState {
  int index = 0;  ///< under the closet's storages node
  StorageType type = StorageType::hang;
  eng::IVec3 dims{0};            ///< columns, layers, rows
  int railHeight = 0;            ///< a hanger rail's height; 0 for other storages
  int capacity = 0;              ///< free cells left for the player (Storage::capacity)
  std::vector<CellState> cells;  ///< by cellIndex

  CellState at(eng::IVec3 a) const { return cells[cellIndex(dims, a)]; }
};

struct BasketState {
  StorageType type = StorageType::hang;
  eng::IVec3 size{1};
  int height = 0;  ///< the rail height its hanging items need
  int count = 0;   ///< items left
};

/// An item the player has put in and may take back.
struct PlacedItem {
  int storage = 0;  ///< into ClosetState::storages
  int basket = 0;   ///< into ClosetState::baskets, where it goes back to
  std::vector<eng::IVec3> cells;
};

struct ClosetState {
  std::vector<StorageState> storages;  ///< in closet order
  std::vector<BasketState> baskets;    ///< in basket bar order
  std::vector<PlacedItem> items;       ///< in placement order

  int itemsLeft() const;
};

/// The swipe step's own refusals: type, columns, layers, rail height, items left, room left.
bool mayGoIn(const StorageState& storage, const BasketState& basket);

/// A finger on `hit` of storage `storage` with basket `basket` selected, then lifted. True when
/// an item went in (recorded in `items`); `claimed` then holds its cells.
bool place(ClosetState& closet, int storage, int basket, eng::IVec3 hit,
           std::vector<eng::IVec3>* claimed = nullptr);
/// Whether a finger reaches cell `at`: the storage cameras look down on the grid from the front,
/// so a switched-on cell one layer up and one row nearer hides it. In undo mode only the items'
/// cells are on; the item's own cells in `own` hide nothing.
bool fingerReaches(const StorageState& storage, eng::IVec3 at, bool undoMode,
                   const std::vector<eng::IVec3>& own = {});
/// Whether item `item` may be taken back: no other item rests on it.
bool mayTakeBack(const ClosetState& closet, int item);
/// Undo mode on its storage, the item taken back to its basket, undo mode off again.
void takeBack(ClosetState& closet, int item);

// ---- reading a closet of the game -------------------------------------------------------------
BasketState basketState(const Basket& basket);
/// The storage as the search sees it, when a player can put items into it: its grid as it is,
/// or as its first move-out will build it.
bool readStorage(const Storage& storage, int index, StorageState* out);
