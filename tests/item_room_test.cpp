// Whether a basket's next item goes in anywhere in a storage: what tells a swipe over a storage
// with no room for it from one over taken cells beside free ones.

#include <gtest/gtest.h>

#include <vector>

#include "closet/cell_state.h"
#include "closet/item_footprint.h"

namespace {

constexpr eng::IVec3 kDims{3, 2, 2};  // columns, layers, rows

/// The grid as built (the bottom free, the layer above unsupported), with `placed` cells taken
/// and the cells above them opened, as a commit leaves them.
std::vector<CellState> gridWith(const std::vector<eng::IVec3>& placed) {
  std::vector<CellState> cells = builtCells(kDims, {});
  for (eng::IVec3 at : placed) {
    cells[cellIndex(kDims, at)] = kPlacedCell;
    if (at.y + 1 < kDims.y) cells[cellIndex(kDims, at + eng::IVec3{0, 1, 0})] = kFreeCell;
  }
  return cells;
}

TEST(ItemRoom, AnItemGoesInWhereAFootprintAndTheLayersAboveItFit) {
  const std::vector<eng::IVec3> allButOne = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  std::vector<eng::IVec3> bottomFull = allButOne;
  bottomFull.push_back({2, 0, 1});
  struct Case {
    const char* what;
    std::vector<eng::IVec3> placed;
    eng::IVec3 item;
    bool room;
  } cases[] = {
      {"an empty storage", {}, {1, 1, 1}, true},
      {"a tall item in an empty storage", {}, {1, 2, 1}, true},
      {"an item taller than the storage", {}, {1, 3, 1}, false},
      {"one cell left for a small item", allButOne, {1, 1, 1}, true},
      {"one bottom cell left for a wide item: it goes on the items", allButOne, {2, 1, 1}, true},
      {"the bottom full: the wide item goes on top", bottomFull, {2, 1, 1}, true},
      {"the bottom full: a tall item has one layer left", bottomFull, {1, 2, 1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(roomForItem(gridWith(c.placed), kDims, c.item), c.room) << c.what;

  std::vector<CellState> full = gridWith(bottomFull);
  for (CellState& cell : full)
    if (isFree(cell)) cell = kPlacedCell;
  EXPECT_FALSE(roomForItem(full, kDims, {1, 1, 1})) << "every cell taken";
  EXPECT_FALSE(roomForItem({}, kDims, {1, 1, 1})) << "no grid read";
}

}  // namespace
