#pragma once
// A unit cell's state as one small number, for code that works on whole grids at once (the
// placement's footprint search, the grid's undo and placing configurations, the closet search):
// its tag (free, placed, pre-filled, unsupported, other) times two, plus one when it is active.
// A grid's states are kept in one array by `cellIndex`: layer, then row, then column, so one
// layer is a run of rows * columns states, row by row.

#include <vector>

#include "engine/math.h"

namespace eng {
class Node;
}

using CellState = unsigned char;

enum CellTag : unsigned char { kFreeTag, kPlacedTag, kPrefilledTag, kUnsupportedTag, kOtherTag };

constexpr CellState cellStateOf(CellTag tag, bool active) {
  return static_cast<CellState>(tag * 2 + (active ? 1 : 0));
}
inline constexpr CellState kFreeCell = cellStateOf(kFreeTag, true);
inline constexpr CellState kPlacedCell = cellStateOf(kPlacedTag, true);
inline constexpr CellState kUnsupportedCell = cellStateOf(kUnsupportedTag, false);

inline CellTag tagOf(CellState state) { return static_cast<CellTag>(state / 2); }
inline bool isActive(CellState state) { return state % 2 == 1; }
/// Free as the placement sees it: active and "Untagged".
inline bool isFree(CellState state) { return state == kFreeCell; }
/// Holds an item, the player's or the level's: an item above may rest on it.
inline bool supports(CellState state) {
  return tagOf(state) == kPlacedTag || tagOf(state) == kPrefilledTag;
}

CellState cellState(const eng::Node& cell);
/// Gives `cell` the tag and active flag of `state` (the tag is kept for kOtherTag).
void setCellState(eng::Node& cell, CellState state);

/// (column, layer, row) of a grid of `dims` (columns, layers, rows) to its index and back.
inline int cellIndex(eng::IVec3 dims, eng::IVec3 at) {
  return (at.y * dims.z + at.z) * dims.x + at.x;
}
inline eng::IVec3 cellAddressOf(eng::IVec3 dims, int i) {
  return {i % dims.x, i / (dims.x * dims.z), i / dims.x % dims.z};
}

/// Columns, layers and rows of the grid under `gridRoot`, as its first row and layer have them.
eng::IVec3 gridDims(const eng::Node& gridRoot);
/// Every cell of the grid under `gridRoot` (dims columns, layers, rows), by `cellIndex`; a cell
/// the grid lacks reads as kOtherTag.
std::vector<CellState> readCells(const eng::Node& gridRoot, eng::IVec3 dims);
/// Writes `cells` back, touching only the cells whose state changed.
void writeCells(eng::Node& gridRoot, eng::IVec3 dims, const std::vector<CellState>& cells);

/// The grid as the storage's first move-out builds it: layer 0 free, the layers above
/// unsupported, then each pre-filled cell tagged so (its active flag as built) with the cell
/// above it opened, free unless it is pre-filled itself. Pre-filled cells outside the grid are
/// left out.
std::vector<CellState> builtCells(eng::IVec3 dims, const std::vector<eng::IVec3>& prefilled);

/// Undo configuration: every free cell is switched off, so only items keep their colliders.
void readyForUndo(std::vector<CellState>& cells);
/// Placing configuration, bottom up: a switched-off cell on the bottom layer or on an item
/// becomes free; one above a cell this pass has just freed stays off.
void readyForPlacing(std::vector<CellState>& cells, eng::IVec3 dims);
