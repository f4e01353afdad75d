#pragma once
// The unit cells of a storage grid and their states.
//
// A grid root holds layer nodes (bottom first), each layer holds row nodes, each row holds the
// unit cells; a cell's address is (column, layer, row) = (its sibling index, its layer node's
// sibling index, its row node's sibling index). A cell's state is its active flag plus its tag:
//   free         active,   "Untagged"      rays hit it, items may go in
//   occupied     active,   "placed"        part of an item the player placed
//   pre-filled   as built, "notRemoveable" part of an item the level starts with
//   unsupported  inactive, "notPlaceable"  nothing under it yet, or switched off for undo
// Placement and undo read and write nothing but these states.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {
class Node;
}

namespace cell_tag {
inline constexpr std::string_view kFree = "Untagged";
inline constexpr std::string_view kPlaced = "placed";
inline constexpr std::string_view kPrefilled = "notRemoveable";
inline constexpr std::string_view kUnsupported = "notPlaceable";
}  // namespace cell_tag

/// A grid position within one layer, (column, row), that names no cell.
inline constexpr eng::IVec2 kNoGridPosition{-1, -1};

/// The unit cell at `address` under `gridRoot`, or null when the grid has no such cell.
eng::Node* cellAt(const eng::Node& gridRoot, eng::IVec3 address);

/// The address of a unit cell from its place in the tree; none when it is not three levels
/// below some grid root.
std::optional<eng::IVec3> cellAddress(const eng::Node& cell);

/// Where a finger aims at a unit cell: the middle of its collider, raised to just under its top
/// face. The storage cameras look down on the grid, so a ray through a cell's centre may meet
/// the top of the cell in front of it first; a ray through its top face meets this cell.
eng::Vec3 cellAimPoint(const eng::Node& cell);

/// Whether a list of cell addresses (pending cells, an item's cells) holds `address`.
bool holdsCell(const std::vector<eng::IVec3>& cells, eng::IVec3 address);

/// Free: active and "Untagged".
void makeFree(eng::Node& cell);
/// Unsupported: inactive and "notPlaceable".
void makeUnsupported(eng::Node& cell);
