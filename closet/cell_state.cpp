/*
 * Converts between the tags and active flags of a grid's cell nodes and a flat array of small
 * states, and works out new grid configurations on that array. Code that changes a whole grid
 * reads the nodes once, edits the array and writes it back, so the rules for undo, placing and
 * first building touch no nodes.
 */
#include "closet/cell_state.h"

#include <string>
#include <string_view>

#include "closet/grid_cell.h"
#include "engine/node.h"

namespace {

// The order must match CellTag, because cellState casts the index to a tag and setCellState
// indexes by tag. kOtherTag has no entry, so it doubles as the table's length.
constexpr std::string_view kTags[] = {cell_tag::kFree, cell_tag::kPlaced, cell_tag::kPrefilled,
                                      cell_tag::kUnsupported};

bool inside(eng::IVec3 dims, eng::IVec3 at) {
  return at.x >= 0 && at.y >= 0 && at.z >= 0 && at.x < dims.x && at.y < dims.y && at.z < dims.z;
}

}  // namespace

CellState cellState(const eng::Node& cell) {
  CellTag tag = kOtherTag;
  for (int i = 0; i < kOtherTag; ++i)
    if (cell.tag == kTags[i]) tag = static_cast<CellTag>(i);
  return cellStateOf(tag, cell.activeSelf());
}

void setCellState(eng::Node& cell, CellState state) {
  if (tagOf(state) != kOtherTag) cell.tag = std::string(kTags[tagOf(state)]);
  cell.setActive(isActive(state));
}

eng::IVec3 gridDims(const eng::Node& gridRoot) {
  const eng::Node* layer = gridRoot.child(0);
  const eng::Node* row = layer ? layer->child(0) : nullptr;
  return {row ? row->childCount() : 0, gridRoot.childCount(), layer ? layer->childCount() : 0};
}

std::vector<CellState> readCells(const eng::Node& gridRoot, eng::IVec3 dims) {
  std::vector<CellState> cells(static_cast<size_t>(dims.x * dims.y * dims.z),
                               cellStateOf(kOtherTag, false));
  for (int i = 0; i < static_cast<int>(cells.size()); ++i)
    if (const eng::Node* cell = cellAt(gridRoot, cellAddressOf(dims, i)))
      cells[i] = cellState(*cell);
  return cells;
}

void writeCells(eng::Node& gridRoot, eng::IVec3 dims, const std::vector<CellState>& cells) {
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    eng::Node* cell = cellAt(gridRoot, cellAddressOf(dims, i));
    if (cell && cellState(*cell) != cells[i]) setCellState(*cell, cells[i]);
  }
}

std::vector<CellState> builtCells(eng::IVec3 dims, const std::vector<eng::IVec3>& prefilled) {
  std::vector<CellState> cells(static_cast<size_t>(dims.x * dims.y * dims.z), kUnsupportedCell);
  for (int i = 0; i < dims.x * dims.z; ++i) cells[i] = kFreeCell;
  // List order does not matter: with 0,0,0 and 0,1,0 both listed, the upper cell ends up
  // pre-filled and active whichever comes first.
  for (eng::IVec3 at : prefilled) {
    if (!inside(dims, at)) continue;
    CellState& cell = cells[cellIndex(dims, at)];
    cell = cellStateOf(kPrefilledTag, isActive(cell));
    const eng::IVec3 above = at + eng::IVec3{0, 1, 0};
    if (!inside(dims, above)) continue;
    CellState& up = cells[cellIndex(dims, above)];
    up = tagOf(up) == kPrefilledTag ? cellStateOf(kPrefilledTag, true) : kFreeCell;
  }
  return cells;
}

void readyForUndo(std::vector<CellState>& cells) {
  for (CellState& cell : cells)
    if (isFree(cell)) cell = kUnsupportedCell;
}

void readyForPlacing(std::vector<CellState>& cells, eng::IVec3 dims) {
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    if (isActive(cells[i])) continue;
    const eng::IVec3 at = cellAddressOf(dims, i);
    // Indexes run layer by layer, so the cell below is already settled. A freed cell does not
    // count as support: over an item on layer 0, layer 1 opens and layer 2 stays off.
    if (at.y == 0 || supports(cells[cellIndex(dims, at - eng::IVec3{0, 1, 0})]))
      cells[i] = kFreeCell;
  }
}
