#pragma once
// The search of one storage type, the core of the closet search. Storage types never share
// baskets, so each type is searched on its own.
//
// The search fills one storage at a time, always at its first free cell (lowest layer, then
// row, then column): either some item covers that cell, hit at its footprint's centre, or the
// cell is left empty for good. Every cell before the first free one is decided, so an item
// covering it starts there, whatever the player has put in already. A state whose open cells
// cannot hold the items left is not searched: for each kind of item, and for the kinds from the
// biggest down, the cells of the places an item could still take (inside the open cells, with a
// bottom cell a finger can still hit) must be as many as the items' cells. A dead branch is
// undone and remembered, so the same storage state with the same items left is never searched
// twice; the searches of one hint share what they remember, keyed also on the storages still
// to fill.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "search/closet_search.h"
#include "search/dead_states.h"
#include "search/item_kinds.h"

namespace closet_search {

/// Where the items of a kind may go in a storage, as bits by cellIndex (grids have at most 64
/// cells): the item's cells and the ones of its bottom layer at the grid's first cell, and the
/// cells it may start at. cellIndex is linear in the address, so the item starting at cell `a`
/// takes `cells << a`.
struct Places {
  uint64_t cells = 0;
  uint64_t bottom = 0;
  uint64_t starts = 0;
};

/// Whether the room check's bits hold the storages and kinds of a search: a cell a bit, a kind
/// a bit of a group.
bool fitsBits(const ClosetState& closet, const std::vector<int>& storages, size_t kinds);

/// A player's item that a take-back search has taken back and may put back where it was.
struct TakenBack {
  int item = 0;     ///< into ClosetState::items of the state the hint was asked about
  int storage = 0;  ///< into the search's storages
  int kind = 0;     ///< into the search's kinds
  uint64_t cells = 0;
  uint64_t above = 0;      ///< the cells over its top layer, which it opens
  int first = 0;           ///< its first cell by cellIndex
  std::vector<int> under;  ///< the taken-back items it rests on, into TakeBackTrial::items
};

/// A search from a state with every item of a type taken back that may go, which may put each
/// back where it was (at its first cell, for free) and leaves at most `budget` of them out.
/// `accept` gets the ones left out of a way that puts every item away, and says whether taking
/// just them back really lets the closet be finished.
struct TakeBackTrial {
  std::vector<TakenBack> items;
  int budget = 0;
  std::function<bool(const std::vector<int>& out)> accept;
};

/// The search of one storage type: storages in order, each filled at its first free cell by an
/// item or left empty there, with failed states remembered.
class TypeProof {
 public:
  TypeProof(ClosetState& closet, std::vector<int> storages, std::vector<const ItemKind*> kinds,
            const SearchOptions& options, long& tried, DeadStates& failed,
            const TakeBackTrial* trial = nullptr);

  bool run();
  bool gaveUp() const { return gaveUp_; }
  std::vector<SearchMove> moves;

 private:
  // The room check counts with bits: at most 32 kinds (fitsBits), so at most 63 groups of them.
  static constexpr size_t kMaxKinds = 32;
  static constexpr size_t kMaxGroups = 2 * kMaxKinds - 1;
  using PerKind = std::array<int, kMaxKinds>;
  using Cover = std::array<uint64_t, kMaxKinds>;
  using PerGroup = std::array<int, kMaxGroups>;

  /// Onto places_, per kind, where an item of it fits in `st`; nowhere when the storage refuses
  /// the kind.
  void addPlacesIn(const StorageState& st);
  /// The cells of each group of kinds out of each kind's: the kinds on their own, then the
  /// kinds from the biggest down to each one.
  void groupCounts(const Cover& cover, PerGroup& counts) const;
  bool search(int s);
  /// All items are put away: true, or in a take-back search what `accept` says of the items left
  /// out.
  bool finish();
  /// A taken-back item put back where it was: its cells free, and the items under it back.
  bool mayPutBack(int r) const;
  /// Taken-back items of storage `s` still out, whose cells `cells` now takes, are left out for
  /// good; they go onto `lost_`.
  void loseUnder(int s, uint64_t cells);
  /// The items of `lost_` from `from` on out again.
  void restore(size_t from);
  /// `st`'s cells onto `saved_`, from the index it returns.
  size_t saveCells(const StorageState& st);
  /// `st`'s cells as saveCells put them from `from`; `saved_` back to `from`.
  void restoreCells(StorageState& st, size_t from);
  /// The finger on `hit` with `basket` selected, then the search on, when the item covers the
  /// first free cell; the items of `hiders` left out. The placement is undone unless it leads
  /// to the end.
  bool placeAndSearch(int s, int basket, eng::IVec3 hit, uint64_t hiders, uint64_t putBackCells,
                      int first, bool amongPutBack, uint64_t& tried);
  /// The cells whose taken-back items still out would hide `hit` from the finger, were they
  /// put back: they are left out when an item goes in at `hit`.
  uint64_t hidersOf(int s, eng::IVec3 hit) const;
  /// Whether the cells still open could hold the items left: for each kind on its own and for
  /// the kinds from the biggest down to each one, the cells of the places an item of them could
  /// still take.
  bool roomFor(int s, int first) const;
  struct Cells {
    /// From the first free cell on, the ones an item may still take: free, or above a cell
    /// that may take one, and not left empty for good.
    uint64_t open = 0;
    uint64_t active = 0;  ///< switched on
  };
  Cells cellsOf(int s, int first) const;
  /// For each kind, the cells of storage `s` covered by its places inside `open` that a finger
  /// may still hit, were the storage's switched-on cells `active`.
  void coverOf(int s, uint64_t open, uint64_t active, Cover& cover) const;
  /// What the places of each group of kinds cover of storage `s`'s open cells from `first` on:
  /// with the taken-back items still out put back where they were; the most any one of them,
  /// left out, adds to that, less its own cells; and with all of them left out, as two or more
  /// may open more than each on its own.
  struct Room {
    PerGroup base{}, bestGain{}, allOut{};
  };
  void roomIn(int s, int first, Room& room) const;
  /// Everything the search from storage `s` on depends on, packed onto `keys_`: the cells of
  /// that storage and the ones after it (the ones before are decided), and the items left of
  /// each kind.
  void stateKey(int s);
  bool footprintFree(int s, eng::IVec3 at, eng::IVec3 size) const;
  const StorageState& storage(int s) const { return closet_.storages[storages_[s]]; }
  /// Per cell of storage `s`: left empty for good.
  char* leftEmpty(int s) { return &empty_[emptyFrom_[s]]; }
  const char* leftEmpty(int s) const { return &empty_[emptyFrom_[s]]; }

  ClosetState& closet_;
  std::vector<int> storages_;  ///< into closet_.storages
  std::vector<const ItemKind*> kinds_;
  const SearchOptions& options_;
  std::vector<char> empty_;  ///< per storage and cell, from emptyFrom_: left empty for good
  std::vector<size_t> emptyFrom_;
  DeadStates& failed_;
  std::vector<int> laterStorages_;  ///< per storage: DeadStates::laterStorages of the ones after
  /// Per storage and kind (at s * kinds + k): where an item of the kind may go there.
  std::vector<Places> places_;
  /// The groups of kinds roomFor checks, as bits into kinds_.
  std::vector<uint32_t> groups_;
  /// Per storage: the Room of the storages after it, summed (the best gain the most of theirs).
  std::vector<Room> later_;
  /// Per storage and kind (at s * kinds + k): the taken-back items of the storages after it.
  std::vector<int> laterTaken_;
  /// Per storage: the cells whose cell in front (a layer up, a row nearer) is in the grid.
  std::vector<uint64_t> hasFront_;
  mutable Cover cover_{};
  mutable Room here_;
  mutable PerKind outHere_{}, left_{};
  mutable PerGroup need_{}, counts_{};
  // Stacks the nodes of the search share, each node's part on top of its parent's, so that a
  // node allocates nothing of its own.
  std::vector<uint64_t> keys_;       ///< the state keys of the nodes on the way
  std::vector<CellState> saved_;     ///< cells to restore when a placement is undone
  std::vector<int> lost_;            ///< taken-back items left out, into trial_->items
  std::vector<eng::IVec3> claimed_;  ///< the cells of the last placement
  std::vector<SearchMove> trail_;    ///< the placements on the way: the first `depth_` of them
  size_t depth_ = 0;
  long& tried_;
  bool bits_ = false;
  // A take-back search's own: each taken-back item out (not decided), put back, or left out.
  enum Fate : char { kOut, kPutBack, kLeftOut };
  const TakeBackTrial* trial_ = nullptr;
  std::vector<char> fate_;
  std::vector<std::vector<int>> takenIn_;  ///< per storage: its taken-back items
  int leftOut_ = 0;
  /// Ways found whose items left out `accept` refused: the states on the way there are not dead,
  /// however the search goes on from them.
  long refused_ = 0;
  bool gaveUp_ = false;
};

/// What a search of one storage type works on: its kinds and its storages in search order.
struct TypeScope {
  std::vector<ItemKind> kinds;
  /// Every kind of the type, with items left or not, so that a state key names the same kinds
  /// in every search sharing a table of dead states.
  std::vector<const ItemKind*> typeKinds;
  std::vector<int> storages;  ///< into ClosetState::storages

  TypeScope(const ClosetState& closet, StorageType type, const SearchOptions& options);
};

/// Puts away every item of `type` left in `closet` (which the search changes); the moves in
/// `moves`. False when they cannot all go, with `gaveUp` when the limit was the reason.
/// Dead states found go into `failed`, and those in it are not searched again.
bool solveType(ClosetState& closet, StorageType type, const SearchOptions& options, long& tried,
               std::vector<SearchMove>& moves, bool& gaveUp, DeadStates& failed);

}  // namespace closet_search
