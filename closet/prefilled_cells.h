#pragma once
// The list of pre-filled cells that a storage's `alreadyPlaced` node carries as its name:
// entries separated by "-", each entry three decimal numbers separated by "," in the order
// column, layer, row. "0,0,0-1,0,0" pre-fills the first two cells of row 0 of the bottom layer.
// The level authoring tool writes these names; the content check and the grid construction
// read them with the same parser.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

struct PrefilledCells {
  std::vector<eng::IVec3> cells;  ///< the well-formed entries, in list order
  /// One line per entry that is not three decimal numbers, naming the entry and what is wrong.
  std::vector<std::string> problems;
};

PrefilledCells parsePrefilledCells(std::string_view list);
