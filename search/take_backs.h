#pragma once
// Taking a player's items back for the hint, when the items left of a type cannot all be put
// away: the fewest of the player's items of that type go back first. One or two items: each
// that may be taken back, and each pair, on its own, which is exact and costs a few tries a set;
// then each three of one storage, where a storage packed badly is the common dead end. More: a
// search from the state with all of them taken back that can be, which puts each back where it
// was at its first cell or leaves it out, three left out at most, then four, and so on; an item
// whose cells another item takes, that rests on one left out, or that would hide the cell a new
// item is hit at, is left out. A way it finds counts only when taking back just the items it
// left out, in an order the game allows, lets the plain search put everything away.

#include <vector>

#include "search/type_proof.h"

namespace closet_search {

/// Whether a finger in undo mode reaches a cell of item `item`.
bool reachable(const ClosetState& closet, int item);

/// Takes back the items `set` holds (by index into closet.items) in an order in which each may
/// go; false when some can never go, leaving `closet` as it was. `order` gets the items taken,
/// and `taken` their indices.
bool takeBackAll(ClosetState& closet, std::vector<char> set, std::vector<PlacedItem>& order,
                 std::vector<int>* taken = nullptr);

/// The tries a hint has beyond its budget, once that is spent, shared by its stuck types: for
/// the runs of last placed items (shortestLastPlaced), of which the search of one run may spend
/// kRunCheckTries, and then for the searches that leave out fewer items than the run found.
inline constexpr long kLastPlacedTries = 2000;
inline constexpr long kRunCheckTries = 200;
inline constexpr long kFewerOutTries = 1000;
struct SpareTries {
  long runs = 0;   ///< spent of kLastPlacedTries
  long fewer = 0;  ///< spent of kFewerOutTries
};

/// A short run of `type`'s items in `start`, the last placed first, fewer than `shorterThan`,
/// whose take-back lets every item of the type be put away: of all the type's items, then of
/// one storage's, each length found by halving between one that does not do and one that does.
/// Its length, with the items in `out` (by index into start.items); -1 when none is found within
/// `options`' tries. The last placed of a storage may always be taken back, so each run is an
/// order the game allows, and one the search could not settle counts as not doing: a run it
/// gives is never a dead end.
int shortestLastPlaced(const ClosetState& start, StorageType type, const SearchOptions& options,
                       long& tried, DeadStates& failed, int shorterThan, std::vector<char>& out);

/// The fewest of the player's items of `type` to take back from `start` so that every item of
/// the type can be put away, into `out` (by index into start.items): each item on its own
/// first, then each pair, then each three of one storage; then a search from the state with every
/// one of them taken back that can go, which puts them back where they were but for three at most,
/// then four, and so on. A way that leaves items out is kept only when taking back just them, in
/// the game, lets the plain search put everything away. When the budget runs out first, in the
/// tries of `spare`: the shortest run of the last placed items, then the searches that leave out
/// one fewer than the best found, and again from each way they find. `dead`: the state is proved
/// a dead end as it is, which rules out taking nothing back. False when that ends with more
/// than the fewest the search has not ruled out: `out` then holds the best found, at worst
/// every item of the type, which leaves its storages as at the level's start that the content
/// check proves finishable.
bool fewestTakeBacks(const ClosetState& start, StorageType type, const SearchOptions& options,
                     bool dead, long& tried, DeadStates& failed, SpareTries& spare,
                     std::vector<char>& out);

}  // namespace closet_search
