#pragma once
// Proves that a closet can be completed, by playing it with the game's own code: the closet and
// its baskets are loaded and spawned as the level controller does, iced storages are tapped
// free, grids are built by the storages' own move-out, and every item goes in through
// `GameManager::placeItemInGrid` followed by the commit of a lifted finger. Storages locked
// behind an advertisement and decoys that never open are left shut: the proof uses only what
// a player reaches without watching an ad.
//
// The solution is the closet search's (search/closet_search.h), the one the game's hints come
// from; it is then replayed from a fresh closet through the game's own level controller as the
// proof.
//
// The difficulty figure comes from random play: a player who picks any basket, any storage it
// may go into and any free cell at random, until the level is done or no basket has anywhere to
// go (a dead end: only undo helps). See `ClosetReport::difficulty`.

#include <string>
#include <vector>

#include "engine/math.h"

struct SolverOptions {
  /// Random play-throughs for the difficulty figure; 0 skips them (the content check).
  int playThroughs = 0;
  unsigned seed = 1;
  /// Placements the proof may try before it gives up.
  long placementLimit = 2'000'000;
};

/// One placement of a solution.
struct SolvedMove {
  int storage = 0;                ///< index under the closet's storages node
  int basket = 0;                 ///< cell of the basket bar (the closet's basketsToSpawn order)
  eng::IVec3 hit{0};              ///< the unit cell the finger hits (column, layer, row)
  std::vector<eng::IVec3> cells;  ///< the cells the game claimed for the item
};

struct ClosetReport {
  int closet = 0;
  std::string file;  ///< the closet's content file
  /// Empty when proved; otherwise the file, the place and what is wrong, or why no proof.
  std::string problem;
  bool readable = false;  ///< the closet and its baskets loaded and have the structure needed
  bool proved = false;
  int storages = 0;
  int openable = 0;  ///< storages a player opens without an ad (iced ones included)
  int baskets = 0;
  int items = 0;
  int itemCells = 0;         ///< cells all the items take
  int freeCells = 0;         ///< cells the openable storages offer
  long placementsTried = 0;  ///< the proof's search effort
  int playThroughs = 0;
  int deadEnds = 0;
  /// Random play's dead-end share p, weighed by the level's length: (10 p + 1) x log2(1 + items).
  /// A short level nobody can get wrong is about 2 to 3; a long one where most random players
  /// get stuck is 40 and more.
  double difficulty = 0;
  std::vector<SolvedMove> solution;
};

/// Loads closet `number` from the current content root ("_Fridges/" + number, or the tutorial
/// scene for closet 0) and proves it.
/// Registers the game's component types itself; needs no engine of the caller's.
ClosetReport solveCloset(int number, const SolverOptions& options = {});
