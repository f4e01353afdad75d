/*
 * Searches for a sequence of placements that empties every basket of a closet, then measures how
 * often random play gets stuck. The search, the replay and the random play share one PlayedCloset,
 * changing it through place and taking changes back through undo or reset. One TypeProof runs per
 * storage type with no reset in between, so the joined moves form a single sequence from the
 * closet's start. That sequence has to replay before the closet counts as proved, and random play
 * begins only after that.
 */
#include "solver/closet_solver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "closet/basket.h"
#include "closet/storage.h"
#include "solver/played_closet.h"

namespace {

/// The baskets whose items are alike: same type, size and rail height. Which of them an item
/// comes from makes no difference to the storages.
struct ItemKind {
  StorageType type;
  eng::IVec3 size;
  int height;
  std::vector<Basket*> baskets;

  int volume() const { return size.x * size.y * size.z; }
  // Reads the baskets' live counts, so the figure follows each placement and each undo without
  // bookkeeping here.
  int left() const {
    int n = 0;
    for (const Basket* b : baskets) n += b->itemCount;
    return n;
  }
  // Takes the first basket that still has items, so the search branches once per kind and not once
  // per basket.
  Basket* next() const {
    for (Basket* b : baskets)
      if (b->itemCount > 0) return b;
    return nullptr;
  }
};

std::vector<ItemKind> kindsOf(const std::vector<Basket*>& baskets) {
  std::vector<ItemKind> kinds;
  for (Basket* b : baskets) {
    auto same = std::find_if(kinds.begin(), kinds.end(), [b](const ItemKind& k) {
      return k.type == b->itemType && k.size == b->itemSize && k.height == b->hangerHeight;
    });
    if (same == kinds.end()) {
      kinds.push_back({b->itemType, b->itemSize, b->hangerHeight, {}});
      // Adding to the vector may move its elements, so the iterator is taken afresh.
      same = kinds.end() - 1;
    }
    same->baskets.push_back(b);
  }
  return kinds;
}

const char* typeName(StorageType t) {
  switch (t) {
    case StorageType::hang:
      return "hanging";
    case StorageType::place:
      return "shelf and drawer";
    case StorageType::stand:
      return "stand";
    case StorageType::iceCream:
      return "ice-cream";
    case StorageType::eggs:
      return "egg";
  }
  return "unknown";
}

/// The search of one storage type: storages in closet order, each filled at its first free
/// cell by an item or left empty there, with failed states remembered.
class TypeProof {
 public:
  // `tried` is a reference to the report's counter, so the limit covers all types of a closet
  // together, not each type separately.
  TypeProof(PlayedCloset& closet, std::vector<OpenStorage*> storages, std::vector<ItemKind*> kinds,
            long& tried, long limit)
      : closet_(closet),
        storages_(std::move(storages)),
        kinds_(std::move(kinds)),
        tried_(tried),
        limit_(limit) {
    for (const OpenStorage* s : storages_) empty_.emplace_back(s->cells.size(), 0);
    for (const ItemKind* k : kinds_) heights_.insert(k->height);
  }

  bool run() { return search(0); }
  bool gaveUp() const { return gaveUp_; }
  std::vector<SolvedMove> moves;

 private:
  // On false the cells, baskets, `moves` and `empty_` are as they were on entry; on true the
  // placements stay in the closet.
  bool search(int s);
  bool roomFor(int s) const;
  /// Cells of storage `s` that may still take an item: not taken, and not on or above a cell
  /// left empty for good.
  int room(int s) const;
  std::string stateKey(int s) const;
  bool footprintFree(int s, eng::IVec3 at, eng::IVec3 size) const;
  int barIndex(const Basket* b) const {
    const auto& bar = closet_.baskets();
    return static_cast<int>(std::find(bar.begin(), bar.end(), b) - bar.begin());
  }

  PlayedCloset& closet_;
  std::vector<OpenStorage*> storages_;
  std::vector<ItemKind*> kinds_;
  std::vector<std::vector<char>> empty_;  ///< per storage and cell: left empty for good
  std::set<int> heights_;
  std::unordered_set<std::string> failed_;
  long& tried_;
  long limit_;
  bool gaveUp_ = false;
};

// An upper bound: a cell that is not free yet still counts unless it is taken. In a column of
// three layers, a placed lowest cell leaves room for 2, but if the middle one is then left empty
// the column offers 0.
int TypeProof::room(int s) const {
  const OpenStorage& st = *storages_[s];
  int n = 0;
  for (int c = 0; c < st.dims.x; ++c) {
    for (int r = 0; r < st.dims.z; ++r) {
      for (int l = 0; l < st.dims.y; ++l) {
        const int i = st.cellIndex({c, l, r});
        if (empty_[s][i]) break;
        const CellTag tag = tagOf(cellState(*st.cells[i]));
        if (tag != kPlacedTag && tag != kPrefilledTag) ++n;
      }
    }
  }
  return n;
}

// A necessary test only, comparing volumes and ignoring shapes. For height 3, 6 cells of tall
// items against 4 cells on tall rails fail, even if a lower rail has 10 cells to spare. Storages
// before `s` are finished and offer nothing.
bool TypeProof::roomFor(int s) const {
  // Rails hold every item up to their height, so each height needs room on rails that tall.
  for (int h : heights_) {
    int need = 0, have = 0;
    for (const ItemKind* k : kinds_)
      if (k->height >= h) need += k->left() * k->volume();
    for (int j = s; j < static_cast<int>(storages_.size()); ++j)
      if (storages_[j]->storage->storageType != StorageType::hang || storages_[j]->railHeight >= h)
        have += room(j);
    if (need > have) return false;
  }
  return true;
}

// The index, one byte per cell and two bytes per kind's count describe the state fully, because
// storages after `s` are still untouched and earlier ones are no longer used. A count of 300 is
// stored as 44 and 1.
std::string TypeProof::stateKey(int s) const {
  const OpenStorage& st = *storages_[s];
  std::string key(1, static_cast<char>(s));
  // A cell state, four known tags plus one for others and an active bit, stays below 0x10, so that
  // bit can carry the left-empty flag.
  for (size_t i = 0; i < st.cells.size(); ++i)
    key.push_back(static_cast<char>(cellState(*st.cells[i]) | (empty_[s][i] ? 0x10 : 0)));
  for (const ItemKind* k : kinds_) {
    const int left = k->left();
    key.push_back(static_cast<char>(left & 0xff));
    key.push_back(static_cast<char>(left >> 8));
  }
  return key;
}

// Tests the bounds in all three directions but only the lowest layer's cells; whether the layers
// above can be claimed is left to place.
bool TypeProof::footprintFree(int s, eng::IVec3 at, eng::IVec3 size) const {
  const OpenStorage& st = *storages_[s];
  if (at.x + size.x > st.dims.x || at.y + size.y > st.dims.y || at.z + size.z > st.dims.z)
    return false;
  for (int dx = 0; dx < size.x; ++dx)
    for (int dz = 0; dz < size.z; ++dz) {
      const int i = st.cellIndex({at.x + dx, at.y, at.z + dz});
      if (empty_[s][i] || !isFree(cellState(*st.cells[i]))) return false;
    }
  return true;
}

bool TypeProof::search(int s) {
  // Asked before the end-of-storages test, so that the last item going into the last storage
  // counts as success.
  if (std::all_of(kinds_.begin(), kinds_.end(), [](const ItemKind* k) { return k->left() == 0; }))
    return true;
  if (s == static_cast<int>(storages_.size())) return false;
  // Reaching the limit proves nothing about this state, so every level unwinds without adding its
  // key to `failed_`.
  if (tried_ >= limit_) {
    gaveUp_ = true;
    return false;
  }
  if (!roomFor(s)) return false;
  const std::string key = stateKey(s);
  if (failed_.count(key)) return false;

  OpenStorage& st = *storages_[s];
  int first = -1;
  for (size_t i = 0; i < st.cells.size() && first < 0; ++i)
    if (isFree(cellState(*st.cells[i])) && !empty_[s][i]) first = static_cast<int>(i);
  // Nothing is left to decide in this storage, so the search moves on to the next one.
  if (first < 0) {
    const bool done = search(s + 1);
    if (!done && !gaveUp_) failed_.insert(key);
    return done;
  }

  // Every cell before `first` is decided, so an item covering it has it as its first column
  // and row; the finger hits the footprint's centre, which the placement search tries first.
  const eng::IVec3 at = st.address(first);
  for (ItemKind* kind : kinds_) {
    Basket* basket = kind->next();
    if (!basket || !closet_.mayGoIn(st, *basket) || !footprintFree(s, at, kind->size)) continue;
    // A footprint 3 wide and 2 deep is hit at column +1 and row +0: an even side uses the lower of
    // its two middle cells.
    const eng::IVec3 hit{at.x + (kind->size.x - 1) / 2, at.y, at.z + (kind->size.z - 1) / 2};
    // Counted before the game answers, so refused placements use up the limit too.
    ++tried_;
    std::vector<eng::IVec3> claimed;
    // A refused placement leaves no undo entry, so undo must not be called here.
    if (!closet_.place(st, *basket, hit, &claimed)) continue;
    // The game picks the cells and may choose others than the aimed ones. A placement that misses
    // `at` would leave that cell undecided, so it is taken back.
    const bool asAimed = std::find(claimed.begin(), claimed.end(), at) != claimed.end();
    if (asAimed) {
      moves.push_back({st.index, barIndex(basket), hit, claimed});
      // The same storage is searched again, because it may have further free cells.
      if (search(s)) return true;
      moves.pop_back();
    }
    // Takes back exactly one placement; a failed deeper search has already undone its own.
    closet_.undo();
    if (gaveUp_) return false;
  }
  // The last branch, after all kinds have failed at this cell. The flag lives only in the search,
  // as the game itself still sees a free cell.
  empty_[s][first] = 1;
  if (search(s)) return true;
  empty_[s][first] = 0;
  if (!gaveUp_) failed_.insert(key);
  return false;
}

/// Plays the solution again from the start; true when every move does what it did.
bool replays(PlayedCloset& closet, const std::vector<SolvedMove>& moves) {
  closet.reset();
  for (const SolvedMove& m : moves) {
    // `m.storage` is an index among all storages, and `open()` leaves out the shut ones, so it has
    // to be looked up and cannot serve as a position.
    auto open = std::find_if(closet.open().begin(), closet.open().end(),
                             [&m](const OpenStorage& s) { return s.index == m.storage; });
    std::vector<eng::IVec3> claimed;
    // The claimed cells must match in order as well as in content.
    if (open == closet.open().end() ||
        !closet.place(*open, *closet.baskets()[m.basket], m.hit, &claimed) || claimed != m.cells)
      return false;
  }
  return std::all_of(closet.baskets().begin(), closet.baskets().end(),
                     [](const Basket* b) { return b->itemCount == 0; });
}

/// A player who picks at random: any basket with items, any storage it may go into, any free
/// cell, until done (true) or until no basket has anywhere to go (false, a dead end).
bool playsThrough(PlayedCloset& closet, std::mt19937& random) {
  closet.reset();
  std::vector<Basket*> baskets;
  std::vector<OpenStorage*> storages;
  std::vector<int> cells;
  for (;;) {
    baskets.clear();
    for (Basket* b : closet.baskets())
      if (b->itemCount > 0) baskets.push_back(b);
    if (baskets.empty()) return true;
    std::shuffle(baskets.begin(), baskets.end(), random);
    bool placed = false;
    for (size_t bi = 0; bi < baskets.size() && !placed; ++bi) {
      storages.clear();
      for (OpenStorage& s : closet.open())
        if (closet.mayGoIn(s, *baskets[bi])) storages.push_back(&s);
      std::shuffle(storages.begin(), storages.end(), random);
      for (size_t si = 0; si < storages.size() && !placed; ++si) {
        OpenStorage& s = *storages[si];
        cells.clear();
        for (size_t i = 0; i < s.cells.size(); ++i)
          if (isFree(cellState(*s.cells[i]))) cells.push_back(static_cast<int>(i));
        std::shuffle(cells.begin(), cells.end(), random);
        for (size_t ci = 0; ci < cells.size() && !placed; ++ci)
          placed = closet.place(s, *baskets[bi], s.address(cells[ci]));
      }
    }
    if (!placed) return false;
  }
}

}  // namespace

ClosetReport solveCloset(int number, const SolverOptions& options) {
  ClosetReport report;
  report.closet = number;
  PlayedCloset closet(number);
  report.file = closet.file();
  if (!closet.problem().empty()) {
    report.problem = closet.problem();
    return report;
  }
  report.readable = true;
  report.storages = closet.storageCount();
  report.openable = static_cast<int>(closet.open().size());
  report.baskets = static_cast<int>(closet.baskets().size());
  for (const Basket* b : closet.baskets()) {
    report.items += b->itemCount;
    // Four items of 2 x 1 x 3 add 24 cells.
    report.itemCells += b->itemCount * b->itemSize.x * b->itemSize.y * b->itemSize.z;
  }
  // Read before anything is placed, so this is the capacity of the closet at its start.
  for (const OpenStorage& s : closet.open()) report.freeCells += s.storage->capacity;

  std::vector<ItemKind> kinds = kindsOf(closet.baskets());
  // The bigger and the taller items first: they have the fewest places to go.
  std::sort(kinds.begin(), kinds.end(), [](const ItemKind& a, const ItemKind& b) {
    // Volume decides and height breaks ties: (6, 1) comes before (4, 3), which comes before (4,
    // 1).
    return std::make_pair(a.volume(), a.height) > std::make_pair(b.volume(), b.height);
  });
  // Holds pointers into `kinds`, so `kinds` must not be sorted or grown from here on.
  std::map<StorageType, std::vector<ItemKind*>> byType;
  for (ItemKind& k : kinds)
    if (k.left() > 0) byType[k.type].push_back(&k);
  for (auto& [type, typeKinds] : byType) {
    std::vector<OpenStorage*> storages;
    for (OpenStorage& s : closet.open())
      if (s.storage->storageType == type) storages.push_back(&s);
    TypeProof proof(closet, storages, typeKinds, report.placementsTried, options.placementLimit);
    if (!proof.run()) {
      int need = 0;
      // A failed run has undone its placements, so the counts are back to the full need of this
      // type.
      for (const ItemKind* k : typeKinds) need += k->left() * k->volume();
      report.problem = closet.file() + ": the " + typeName(type) + " items (" +
                       std::to_string(need) + " cells) cannot all be put away in the " +
                       std::to_string(storages.size()) + " storage(s) of their type that open " +
                       "without an ad" +
                       (proof.gaveUp() ? ": the search gave up after " +
                                             std::to_string(report.placementsTried) + " placements"
                                       : "");
      return report;
    }
    // The items of this type stay placed while the next type is searched.
    report.solution.insert(report.solution.end(), proof.moves.begin(), proof.moves.end());
  }
  if (!replays(closet, report.solution)) {
    report.problem = closet.file() + ": the solution found does not play again from the start";
    return report;
  }
  report.proved = true;

  // The same seed and closet give the same random play: seed 1 and closet 3 start from 7922.
  std::mt19937 random(options.seed * 7919u + static_cast<unsigned>(number));
  for (int run = 0; run < options.playThroughs; ++run) {
    ++report.playThroughs;
    if (!playsThrough(closet, random)) ++report.deadEnds;
  }
  closet.reset();
  const double share =
      report.playThroughs > 0 ? static_cast<double>(report.deadEnds) / report.playThroughs : 0;
  // With 16 dead ends in 64 runs and 31 items this is (10 x 0.25 + 1) x log2(32) = 17.5. Without
  // any runs the share is 0 and only the length counts.
  report.difficulty = (10 * share + 1) * std::log2(1.0 + report.items);
  return report;
}
