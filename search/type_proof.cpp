/*
 * Searches for a way to put all the items left of one type into its storages, deciding one cell at
 * a time. At the first free cell of a storage, a node puts back an item of the player's, places a
 * new item over it or leaves it empty, then recurses; with no such cell left it goes on to the
 * next storage. The nodes share and change one closet, so each undoes its own change before trying
 * another, and only a finished search leaves the closet filled. States that led nowhere are kept
 * by key and not entered again, and a room check cuts branches whose items cannot fit.
 */
#include "search/type_proof.h"

#include <algorithm>
#include <utility>

#include "closet/cell_state.h"

namespace closet_search {

namespace {

/// `cells` onto `words`, sixteen a word, four bits each: a cell's state is below 16.
void packCells(const std::vector<CellState>& cells, std::vector<uint64_t>& words) {
  // A larger state would run into the next cell's four bits, and different storages could then
  // pack to the same words.
  static_assert(cellStateOf(kOtherTag, true) < 16);
  for (size_t i = 0; i < cells.size(); i += 16) {
    uint64_t word = 0;
    // For 18 cells the first word holds 0 to 15, and the second holds 16 and 17 in its low eight
    // bits with zeros above.
    for (size_t j = i; j < std::min(cells.size(), i + 16); ++j)
      word |= uint64_t{cells[j]} << 4 * (j - i);
    words.push_back(word);
  }
}

/// Cuts a stack back to the size it had when a node of the search began, however it leaves.
template <class Stack>
class StackTop {
 public:
  // `size` is the size from before the node pushed anything, which may be less than the stack's
  // size now.
  StackTop(Stack& stack, size_t size) : stack_(stack), size_(size) {}
  // Does nothing where restoreCells has already cut the stack back to this size.
  ~StackTop() { stack_.resize(size_); }
  StackTop(const StackTop&) = delete;
  StackTop& operator=(const StackTop&) = delete;

 private:
  Stack& stack_;
  size_t size_;
};

}  // namespace

// One uint64_t has to hold a storage's whole grid, and one 32-bit mask a group of kinds.
bool fitsBits(const ClosetState& closet, const std::vector<int>& storages, size_t kinds) {
  return kinds <= 32 && std::all_of(storages.begin(), storages.end(),
                                    [&](int i) { return closet.storages[i].cells.size() <= 64; });
}

// Keeps references to the closet, the tries and the dead states, and pointers to the kinds, so all
// of them must outlive the search.
TypeProof::TypeProof(ClosetState& closet, std::vector<int> storages,
                     std::vector<const ItemKind*> kinds, const SearchOptions& options, long& tried,
                     DeadStates& failed, const TakeBackTrial* trial)
    : closet_(closet),
      storages_(std::move(storages)),
      kinds_(std::move(kinds)),
      options_(options),
      failed_(failed),
      tried_(tried),
      trial_(trial) {
  for (int s : storages_) {
    // The flags of all storages lie end to end: with grids of 12 and 8 cells the second one's
    // start at 12, of 20 in all.
    emptyFrom_.push_back(empty_.size());
    empty_.resize(empty_.size() + closet_.storages[s].cells.size(), 0);
  }
  bits_ = fitsBits(closet_, storages_, kinds_.size());
  takenIn_.resize(storages_.size());
  if (trial_) {
    // Each item taken back begins as still out. Its `storage` is a position in storages_, not in
    // the closet.
    fate_.assign(trial_->items.size(), kOut);
    for (size_t r = 0; r < trial_->items.size(); ++r)
      takenIn_[trial_->items[r].storage].push_back(static_cast<int>(r));
  }
  // While storage s is filled, the ones after it are as they were when the search began. Their
  // number is that of the next one's cells with the number of the ones after that.
  laterStorages_.resize(storages_.size());
  std::vector<uint64_t> later{~uint64_t{0}};  // after the last storage: none
  for (int s = static_cast<int>(storages_.size()) - 1; s >= 0; --s) {
    laterStorages_[s] = failed_.laterStorages.add(
        {later.data(), static_cast<uint32_t>(later.size()), hashOf(later.data(), later.size())});
    const std::vector<CellState>& cells = storage(s).cells;
    // The cell count goes in because packCells fills its last word up with zeros, so grids of 17
    // and 18 cells could otherwise look alike.
    later.assign({static_cast<uint64_t>(laterStorages_[s]), cells.size()});
    packCells(cells, later);
  }
  for (size_t s = 0; s < storages_.size() && bits_; ++s) {
    // Adds one entry per kind, fitting or not, because coverOf finds a storage's entries at s
    // times the number of kinds.
    addPlacesIn(storage(static_cast<int>(s)));
    const eng::IVec3 dims = storage(static_cast<int>(s)).dims;
    uint64_t hasFront = 0;
    for (int i = 0; i < dims.x * dims.y * dims.z; ++i) {
      const eng::IVec3 at = cellAddressOf(dims, i);
      // Marks the cells whose neighbour one up and one to the front is in the grid. coverOf finds
      // that neighbour by a shift, which goes wrong at the front row: in a grid 3 wide, 3 high and
      // 2 deep the shift is 9, and cell 3 would get cell 12, at the back of the layer above.
      if (at.y + 1 < dims.y && at.z + 1 < dims.z) hasFront |= uint64_t{1} << i;
    }
    hasFront_.push_back(hasFront);
  }
  const int kindCount = static_cast<int>(kinds_.size());
  if (!bits_) return;  // a grid too big for the room check: searched without it
  // In the order groupCounts counts them.
  for (int k = 0; k < kindCount; ++k) groups_.push_back(1u << k);
  // The first two kinds together, then the first three, and so on: three kinds give the groups 1,
  // 2, 4, 3 and 7. For k = 31 the shift wraps to 0, and less one that is all 32 bits.
  for (int k = 1; k < kindCount; ++k) groups_.push_back((2u << k) - 1);
  // Must come before roomIn below: coverOf skips a kind with none left, so unset counts would show
  // no room.
  for (size_t k = 0; k < kinds_.size(); ++k) left_[k] = kinds_[k]->left(closet_);
  // While storage s is filled, the ones after it are as they were, and so are the fates of
  // their taken-back items.
  const int count = static_cast<int>(storages_.size());
  const size_t n = kinds_.size();
  later_.assign(count, Room{});
  laterTaken_.assign(count * n, 0);
  // Goes backwards so that each entry is the one after it plus one more storage. The last storage
  // keeps zeros, having none after it.
  for (int s = count - 2; s >= 0; --s) {
    Room next;
    roomIn(s + 1, 0, next);
    later_[s] = later_[s + 1];
    std::copy_n(&laterTaken_[(s + 1) * n], n, &laterTaken_[s * n]);
    for (size_t g = 0; g < groups_.size(); ++g) {
      later_[s].base[g] += next.base[g];
      later_[s].allOut[g] += next.allOut[g];
      // The largest, not the sum: with one item to spare, the gain can be had in one storage only.
      later_[s].bestGain[g] = std::max(later_[s].bestGain[g], next.bestGain[g]);
    }
    for (int r : takenIn_[s + 1]) ++laterTaken_[s * n + trial_->items[r].kind];
  }
}

// Appends the words that tell this node's state from others; search cuts them off again. Anything
// new that the outcome below a node depends on has to go in here, or a state that can be finished
// may be taken for a dead one. Items are counted by kind, since it makes no difference which
// basket they come from.
void TypeProof::stateKey(int s) {
  const StorageState& st = storage(s);
  // `s` counts within the type's own storages, so two types can share it, and the type keeps them
  // apart.
  keys_.push_back(uint64_t{static_cast<uint8_t>(st.type)} << 32 | static_cast<uint32_t>(s));
  keys_.push_back(static_cast<uint32_t>(laterStorages_[s]));
  packCells(st.cells, keys_);
  // A word of the cells left empty for each 64.
  const size_t cells = st.cells.size();
  const char* empty = leftEmpty(s);
  for (size_t i = 0; i < cells; i += 64) {
    uint64_t word = 0;
    for (size_t j = i; j < std::min(cells, i + 64); ++j) word |= uint64_t{empty[j] != 0} << (j - i);
    keys_.push_back(word);
  }
  for (size_t k = 0; k < kinds_.size(); k += 2) {
    uint64_t word = static_cast<uint32_t>(kinds_[k]->left(closet_));
    if (k + 1 < kinds_.size())
      word |= uint64_t{static_cast<uint32_t>(kinds_[k + 1]->left(closet_))} << 32;
    keys_.push_back(word);
  }
  if (trial_) {
    // What is left of the budget, not the budget itself: 2 left out of 3 and 3 left out of 4 both
    // give 1, so a dead end found under one budget also serves the next.
    keys_.push_back(static_cast<uint32_t>(trial_->budget - leftOut_));
    // Two bits a fate.
    const std::vector<int>& taken = takenIn_[s];
    // Only this storage's fates: in the later ones all are still out.
    for (size_t i = 0; i < taken.size(); i += 32) {
      uint64_t word = 0;
      for (size_t j = i; j < std::min(taken.size(), i + 32); ++j)
        word |= uint64_t{static_cast<uint8_t>(fate_[taken[j]])} << 2 * (j - i);
      keys_.push_back(word);
    }
  }
}

bool TypeProof::run() {
  const bool done = search(0);
  // trail_ can be longer than the way found, as entries of abandoned branches stay for reuse; the
  // first depth_ are the moves.
  if (done) moves.assign(trail_.begin(), trail_.begin() + static_cast<std::ptrdiff_t>(depth_));
  return done;
}

// Wants free cells in the bottom layer only; for the layers above it checks just that they are
// inside the grid.
bool TypeProof::footprintFree(int s, eng::IVec3 at, eng::IVec3 size) const {
  const StorageState& st = storage(s);
  if (at.x + size.x > st.dims.x || at.y + size.y > st.dims.y || at.z + size.z > st.dims.z)
    return false;
  for (int dx = 0; dx < size.x; ++dx)
    for (int dz = 0; dz < size.z; ++dz) {
      const int i = cellIndex(st.dims, {at.x + dx, at.y, at.z + dz});
      if (leftEmpty(s)[i] || !isFree(st.cells[i])) return false;
    }
  return true;
}

// Items still out count as left out too, since the search can end before it reaches their
// storages.
bool TypeProof::finish() {
  if (!trial_) return true;
  std::vector<int> out;
  for (size_t r = 0; r < fate_.size(); ++r)
    if (fate_[r] != kPutBack) out.push_back(static_cast<int>(r));
  if (static_cast<int>(out.size()) > trial_->budget) return false;
  if (trial_->accept(out)) return true;
  // Tells the nodes above that a way was turned down, which keeps them from recording their states
  // as dead.
  ++refused_;
  return false;
}

// The item can return if new items have not used up its kind, its cells are still to be had, and
// the items it rested on are back.
bool TypeProof::mayPutBack(int r) const {
  const TakenBack& taken = trial_->items[r];
  if (fate_[r] != kOut || kinds_[taken.kind]->left(closet_) == 0) return false;
  const StorageState& st = storage(taken.storage);
  // `first` is the item's lowest cell index, and indices grow layer by layer, so this is its
  // bottom layer.
  const int layer = cellAddressOf(st.dims, taken.first).y;
  for (int i = 0; i < static_cast<int>(st.cells.size()); ++i) {
    if (!(taken.cells >> i & 1)) continue;
    const bool bottom = cellAddressOf(st.dims, i).y == layer;
    if (leftEmpty(taken.storage)[i] || (bottom ? !isFree(st.cells[i]) : supports(st.cells[i])))
      return false;
  }
  return std::all_of(taken.under.begin(), taken.under.end(),
                     [this](int u) { return fate_[u] == kPutBack; });
}

// Gives up the items still out that need one of `cells`, and notes them in lost_ so that restore
// can bring them back. All bits set gives up the storage's whole rest.
void TypeProof::loseUnder(int s, uint64_t cells) {
  for (int r : takenIn_[s])
    if (fate_[r] == kOut && (trial_->items[r].cells & cells) != 0) {
      fate_[r] = kLeftOut;
      ++leftOut_;
      lost_.push_back(r);
    }
}

uint64_t TypeProof::hidersOf(int s, eng::IVec3 hit) const {
  const StorageState& st = storage(s);
  // The cell that can hide `hit` is one up and one to the front: for (1, 0, 0) it is (1, 1, 1).
  const eng::IVec3 front = hit + eng::IVec3{0, 1, 1};
  if (takenIn_[s].empty() || front.y >= st.dims.y || front.z >= st.dims.z) return 0;
  const uint64_t bit = uint64_t{1} << cellIndex(st.dims, front);
  uint64_t hiders = 0;
  for (int r : takenIn_[s]) {
    const TakenBack& taken = trial_->items[r];
    // Putting an item back also switches on the cells over it, so these hide as well. The result
    // is the items' own cells, the form loseUnder takes.
    if (fate_[r] == kOut && ((taken.cells | taken.above) & bit)) hiders |= taken.cells;
  }
  return hiders;
}

// Calls must undo the latest losses first, as `from` is a size of lost_. The count is corrected
// before the cut, which needs the old size.
void TypeProof::restore(size_t from) {
  for (size_t i = from; i < lost_.size(); ++i) fate_[lost_[i]] = kOut;
  leftOut_ -= static_cast<int>(lost_.size() - from);
  lost_.resize(from);
}

// Returns an offset, not a pointer, because deeper nodes grow saved_ and may move it.
size_t TypeProof::saveCells(const StorageState& st) {
  const size_t from = saved_.size();
  saved_.insert(saved_.end(), st.cells.begin(), st.cells.end());
  return from;
}

void TypeProof::restoreCells(StorageState& st, size_t from) {
  std::copy(saved_.begin() + from, saved_.begin() + from + st.cells.size(), st.cells.begin());
  saved_.resize(from);
}

// Places one item from `basket` with the finger at `hit` and searches on, or undoes it all and
// returns false. `tried` holds the cells claimed by the last attempt and gets this one's; it is
// not the count tried_.
bool TypeProof::placeAndSearch(int s, int basket, eng::IVec3 hit, uint64_t hiders,
                               uint64_t putBackCells, int first, bool amongPutBack,
                               uint64_t& tried) {
  StorageState& st = closet_.storages[storages_[s]];
  const size_t before = saveCells(st);
  const StackTop keepSaved(saved_, before);
  const int capacityBefore = st.capacity;
  // Among the items put back the footprint search walks another layer: it goes in as it
  // would with them there, and their cells stay as they are.
  uint64_t overlaid = 0;
  if (amongPutBack) {
    for (int r : takenIn_[s]) {
      const TakenBack& taken = trial_->items[r];
      if (fate_[r] != kOut || (taken.cells & hiders)) continue;
      overlaid |= taken.cells | taken.above;
      for (int i = 0; i < static_cast<int>(st.cells.size()); ++i) {
        if (taken.cells >> i & 1) st.cells[i] = kPlacedCell;
        if (taken.above >> i & 1) st.cells[i] = kFreeCell;
      }
    }
    // With nothing laid over, this would repeat the plain attempt.
    if (!overlaid) {
      restoreCells(st, before);
      return false;
    }
  }
  // saved_ now holds two copies: the real cells from `before`, and the overlaid ones from
  // `overlay`. After placing, an overlaid cell that has not changed gets its real state back, and
  // one the new item changed keeps the new state.
  const size_t overlay = amongPutBack ? saveCells(st) : 0;
  const bool placed = place(closet_, storages_[s], basket, hit, &claimed_);
  if (amongPutBack)
    for (int i = 0; i < static_cast<int>(st.cells.size()); ++i)
      if ((overlaid >> i & 1) && st.cells[i] == saved_[overlay + i])
        st.cells[i] = saved_[before + i];
  if (!placed) return false;
  const eng::IVec3 at = cellAddressOf(st.dims, first);
  // place works out the footprint from the hit, so it may miss `first`. Going on then would leave
  // that cell undecided, against the order the search relies on.
  const bool coversFirst = std::find(claimed_.begin(), claimed_.end(), at) != claimed_.end();
  uint64_t claimedCells = 0;
  if (bits_)
    for (eng::IVec3 c : claimed_) claimedCells |= uint64_t{1} << cellIndex(st.dims, c);
  // A take-back search tries a hit or a walk more only for other cells than the last.
  const bool fresh = !trial_ || (claimedCells != tried && claimedCells != putBackCells);
  tried = claimedCells;
  if (coversFirst && fresh) {
    ++tried_;
    const size_t lostFrom = lost_.size();
    // The items still out that the new one overlaps, or that would hide its hit, can no longer go
    // back.
    if (trial_) loseUnder(s, claimedCells | hiders);
    // Entries are reused from branch to branch, which keeps the memory of their cell lists.
    if (depth_ == trail_.size()) trail_.emplace_back();
    SearchMove& move = trail_[depth_++];
    move.storage = st.index;
    move.basket = basket;
    move.hit = hit;
    move.cells.assign(claimed_.begin(), claimed_.end());
    if (search(s)) return true;
    --depth_;
    if (trial_) restore(lostFrom);
  }
  // The nodes below have removed theirs, so the last item is the one placed here.
  closet_.items.pop_back();
  ++closet_.baskets[basket].count;
  restoreCells(st, before);
  st.capacity = capacityBefore;
  return false;
}

// Decides the first open cell of storage `s` and returns true once a whole way is found. The check
// for nothing left comes before the one for tries, so a way completed on the last try still
// counts.
bool TypeProof::search(int s) {
  if (std::all_of(kinds_.begin(), kinds_.end(),
                  [this](const ItemKind* k) { return k->left(closet_) == 0; }))
    return finish();
  if (s == static_cast<int>(storages_.size())) return false;
  if (tried_ >= options_.placementLimit) {
    // Stays set for good: the callers stop trying, and remember no longer records, since an
    // unfinished branch proves nothing.
    gaveUp_ = true;
    return false;
  }
  if (trial_ && leftOut_ > trial_->budget) return false;
  StorageState& st = closet_.storages[storages_[s]];
  int first = -1;
  for (size_t i = 0; i < st.cells.size() && first < 0; ++i)
    if (isFree(st.cells[i]) && !leftEmpty(s)[i]) first = static_cast<int>(i);
  // With no open cell the start is set past the last one, so this storage adds no room and only
  // the later ones count.
  if (!roomFor(s, first < 0 ? static_cast<int>(st.cells.size()) : first)) return false;
  const size_t keyFrom = keys_.size();
  const StackTop keepKeys(keys_, keyFrom);
  stateKey(s);
  const auto keySize = static_cast<uint32_t>(keys_.size() - keyFrom);
  const uint64_t keyHash = hashOf(&keys_[keyFrom], keySize);
  // Read again each time: the nodes below grow keys_.
  auto key = [&] { return StateKey{&keys_[keyFrom], keySize, keyHash}; };
  if (failed_.keys.find(key()) >= 0) return false;
  const long refusedBefore = refused_;
  auto remember = [&] {
    // A refusal depends on the items left out of all storages, which the key does not hold, so
    // such a state may still succeed with others left out.
    if (!gaveUp_ && refused_ == refusedBefore) failed_.keys.add(key());
  };

  if (first < 0) {
    // What is still out of this storage's taken-back items stays out.
    const size_t lostFrom = lost_.size();
    // From the next storage on nothing can be put back here, so the budget is checked again with
    // these counted.
    if (trial_) loseUnder(s, ~uint64_t{0});
    const bool done = (!trial_ || leftOut_ <= trial_->budget) && search(s + 1);
    if (trial_) restore(lostFrom);
    if (!done) remember();
    return done;
  }

  const uint64_t firstBit = bits_ ? uint64_t{1} << first : 0;
  // Where an item of the player's went back: no new item of its kind there, which would be it.
  uint64_t putBackCells = 0;
  const ItemKind* putBackKind = nullptr;
  for (int r : takenIn_[s]) {
    const TakenBack& taken = trial_->items[r];
    if (taken.first != first || !mayPutBack(r)) continue;
    putBackCells = taken.cells;
    putBackKind = kinds_[taken.kind];
    const ItemKind& kind = *kinds_[taken.kind];
    // -1 prefers no basket; mayPutBack has made sure that one of them still has an item.
    const int basket = kind.next(closet_, -1);
    const size_t before = saveCells(st);
    for (int i = 0; i < static_cast<int>(st.cells.size()); ++i)
      if (taken.cells >> i & 1) {
        st.cells[i] = kPlacedCell;
        const eng::IVec3 above = cellAddressOf(st.dims, i) + eng::IVec3{0, 1, 0};
        // Skips the item's own upper cells, which must stay placed and not become free.
        if (above.y < st.dims.y && !(taken.cells >> cellIndex(st.dims, above) & 1))
          st.cells[cellIndex(st.dims, above)] = kFreeCell;
      }
    const int size = kind.volume();
    // Neither closet_.items nor the trail gets an entry, because putting an item back is no move
    // of the solution.
    st.capacity -= size;
    --closet_.baskets[basket].count;
    fate_[r] = kPutBack;
    ++tried_;
    if (search(s)) return true;
    fate_[r] = kOut;
    ++closet_.baskets[basket].count;
    st.capacity += size;
    restoreCells(st, before);
    if (gaveUp_) return false;
  }

  // Every cell before `first` is decided, so an item covering it has it as its first column
  // and row.
  const eng::IVec3 at = cellAddressOf(st.dims, first);
  for (const ItemKind* kind : kinds_) {
    const int basket = kind->next(closet_, options_.basket);
    if (basket < 0 || !mayGoIn(st, closet_.baskets[basket]) || !footprintFree(s, at, kind->size))
      continue;
    // The finger hits the footprint's centre, or where the centre is hidden from the camera
    // another cell of its bottom layer that it sees. In a take-back search, when items put back
    // later would hide that cell (and so are left out), also the first cell they would not.
    const eng::IVec3 centre{at.x + (kind->size.x - 1) / 2, at.y, at.z + (kind->size.z - 1) / 2};
    // A negative x means no hit found yet.
    eng::IVec3 hits[2]{eng::IVec3{-1}, eng::IVec3{-1}};
    uint64_t hiders[2]{0, 0};
    // -1 is the centre, then the bottom layer row by row: with an item 3 wide, d = 4 is column 1
    // of row 1. A hit that hides behind nothing put back later ends the walk, as no second one is
    // needed.
    for (int d = -1; d < kind->size.x * kind->size.z && hits[1].x < 0; ++d) {
      const eng::IVec3 cell =
          d < 0 ? centre : eng::IVec3{at.x + d % kind->size.x, at.y, at.z + d / kind->size.x};
      if (!fingerReaches(st, cell, false)) continue;
      const uint64_t hiding = trial_ ? hidersOf(s, cell) : 0;
      if (hits[0].x < 0) {
        hits[0] = cell;
        hiders[0] = hiding;
        if (!hiding) break;
      } else if (!hiding) {
        hits[1] = cell;
      }
    }
    // Starts at 0, which no placed item's cells equal, so the first attempt of a kind is not taken
    // for a repeat.
    uint64_t tried = 0;
    for (int h = 0; h < 2 && hits[h].x >= 0; ++h)
      for (int amongPutBack = 0; amongPutBack < (trial_ ? 2 : 1); ++amongPutBack) {
        if (placeAndSearch(s, basket, hits[h], hiders[h], kind == putBackKind ? putBackCells : 0,
                           first, amongPutBack, tried))
          return true;
        if (gaveUp_) return false;
      }
  }
  ++tried_;
  // The last choice: the cell stays empty for the whole branch, and an item of the player's that
  // needs it is given up.
  leftEmpty(s)[first] = 1;
  const size_t lostFrom = lost_.size();
  if (trial_) loseUnder(s, firstBit);
  if (search(s)) return true;
  if (trial_) restore(lostFrom);
  leftEmpty(s)[first] = 0;
  // Every choice has been undone by now, and the key still describes the node as it was entered.
  remember();
  return false;
}

TypeScope::TypeScope(const ClosetState& closet, StorageType type, const SearchOptions& options)
    : kinds(kindsOf(closet)) {
  // typeKinds points into `kinds`, which must not change or go away while a search uses them.
  for (const ItemKind& k : kinds)
    if (k.type == type) typeKinds.push_back(&k);
  for (int i = 0; i < static_cast<int>(closet.storages.size()); ++i)
    if (closet.storages[i].type == type) storages.push_back(i);
  // The preferred storage is filled first, so the first move is in it when it can be.
  std::stable_partition(storages.begin(), storages.end(),
                        [&](int i) { return closet.storages[i].index == options.storage; });
}

// On success the closet stays filled and the moves are added after those already there; otherwise
// both are as before. `tried` runs on across calls, and the limit applies to that total. False
// with `gaveUp` set means that the tries ran out, not that there is no way.
bool solveType(ClosetState& closet, StorageType type, const SearchOptions& options, long& tried,
               std::vector<SearchMove>& moves, bool& gaveUp, DeadStates& failed) {
  const TypeScope scope(closet, type, options);
  TypeProof proof(closet, scope.storages, scope.typeKinds, options, tried, failed);
  const bool done = proof.run();
  gaveUp = proof.gaveUp();
  if (done) moves.insert(moves.end(), proof.moves.begin(), proof.moves.end());
  return done;
}

}  // namespace closet_search
