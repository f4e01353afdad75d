#pragma once
// The closet search: a way to put every item left away, from any state of a closet, and from it
// the hint, the next move that keeps the closet finishable. `closet-solve` proves the shipped
// closets with it from their start; the game's Hint button asks it from the level as it is.
//
// Storage types never share baskets, so each type is searched on its own (search/type_proof.h).
// When the items left of a type cannot all be put away, the hint takes the fewest of the
// player's items of that type back first (search/take_backs.h).
// A hint has a budget of tries (kHintPlacementLimit: placements, items put back, cells left
// empty, sets of items taken back); a type the search cannot settle within it counts as stuck, and
// when the take-backs run past it too, they go on in a few spare tries: a short run of the stuck
// type's last placed items that lets the closet be finished, then fewer items than that where the
// search finds them, or at most every item of the type: its storages are then as at the level's
// start, which the content check proves finishable.

#include <optional>
#include <string>
#include <vector>

#include "search/closet_state.h"

/// One placement: the finger hits `hit` of storage `storage` with basket `basket` selected, and
/// the item takes `cells`.
struct SearchMove {
  int storage = 0;  ///< index under the closet's storages node
  int basket = 0;   ///< cell of the basket bar
  eng::IVec3 hit{0};
  std::vector<eng::IVec3> cells;
};

struct SearchOptions {
  /// Tries (placements, items put back, cells left empty) a search may make before it gives up.
  long placementLimit = 2'000'000;
  /// Preferred, where the search has a choice: a storage (index under the storages node) and a
  /// basket (bar cell); -1 for none. The hint prefers what the player has focused and selected.
  int storage = -1;
  int basket = -1;
};

struct SearchResult {
  bool solved = false;
  bool gaveUp = false;  ///< the placement limit was reached
  long placementsTried = 0;
  std::vector<SearchMove> moves;  ///< every item left, in an order that works
  /// When not solved: the first storage type whose items cannot all be put away.
  std::optional<StorageType> stuck;
};

SearchResult solveCloset(const ClosetState& closet, const SearchOptions& options = {});

struct Hint {
  /// False only when no take-back makes the closet finishable (it was never finishable).
  bool found = false;
  /// The player's items to take back first, as ClosetState::items of the state asked about, in
  /// an order in which each may go (nothing rests on it then). Empty when the closet can be
  /// finished as it is.
  std::vector<PlacedItem> takeBack;
  /// The next placement, when nothing is to be taken back and an item is left.
  std::optional<SearchMove> move;
  long placementsTried = 0;
  /// The search ran out of tries before it settled the fewest items to take back: `takeBack` is
  /// the fewest it found in its spare tries (a run of the stuck types' last placed items, or
  /// fewer), every item of a type at most.
  bool ranOut = false;
};

/// The tries one hint may make in all (SearchOptions::placementLimit). Every shipped closet is
/// proved from its start in a few hundred; bench/closet_hint_bench.cpp measures what a hint
/// takes from random mid-level states, and how often one runs out before the fewest.
inline constexpr long kHintPlacementLimit = 9000;

/// The hint as the Hint button asks it: keeping to the preferred storage and basket, and when
/// that runs out of tries, asked again without them in half `options.placementLimit` more, the
/// shorter take-back kept. Both asks share one set of spare tries (search/take_backs.h), so a
/// hint makes at most 1.5 times `options.placementLimit` tries and the spare tries in all.
Hint findHint(const ClosetState& closet, const SearchOptions& options = {});

/// "hanging", "shelf and drawer", ...: how messages name the items of a storage type.
const char* itemTypeName(StorageType type);
