#pragma once
// Where an item goes when the finger hits a free cell: the placement's search for room around
// the hit cell, on the states of the hit layer alone. The game's placement and the closet
// search both place through it, so a move the search finds is a move the game makes.

#include <optional>
#include <vector>

#include "closet/cell_state.h"
#include "engine/math.h"

/// First (column, row) of the footprint chosen for an item of `itemSize` hit at `hit` (column,
/// row) in a layer of `layerSize` (columns, rows) whose states are `layer[row * columns +
/// column]`; none when no footprint fits.
///
/// A walk from the hit cell reaches free cells: along the hit row to the right and to the left,
/// each side stopping for good at its first taken cell; from each cell of the row up and down
/// its column, a cell counting only when the cell before it in its column was reached and so was
/// its neighbour in the column nearer the hit cell. Of the reached cells whose centre lies
/// within half the item's size of the hit cell, the nearest whose whole footprint was reached
/// wins; the walk's order breaks ties (right before left, up before down).
std::optional<eng::IVec2> findFootprint(const CellState* layer, eng::IVec2 layerSize,
                                        eng::IVec2 hit, eng::IVec3 itemSize);

/// Whether an item of `itemSize` goes in anywhere in a grid of `dims` (columns, layers, rows)
/// whose states are `cells` (by cellIndex): some free cell, with layers enough above it, from
/// which the search above finds a footprint.
bool roomForItem(const std::vector<CellState>& cells, eng::IVec3 dims, eng::IVec3 itemSize);

/// The cells an item of `itemSize` claims with its footprint at `start` (column, row) from
/// `hitLayer` up, in a grid of `layers` layers: every layer it spans, whatever the cells' states
/// above the bottom one (a cell is only ever opened above an item). In claim order: layer, then
/// column, then row. `above` gets the cells over its top layer, which the commit opens.
std::vector<eng::IVec3> itemCells(eng::IVec2 start, int hitLayer, eng::IVec3 itemSize, int layers,
                                  std::vector<eng::IVec3>* above = nullptr);
