#include "search/closet_search.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

/// The baskets whose items are alike: same type, size and rail height. Which of them an item
/// comes from makes no difference to the storages.
struct ItemKind {
  StorageType type;
  eng::IVec3 size;
  int height;
  std::vector<int> baskets;

  int volume() const { return size.x * size.y * size.z; }
  int left(const ClosetState& c) const {
    int n = 0;
    for (int b : baskets) n += c.baskets[b].count;
    return n;
  }
  /// The basket the next item of this kind comes from: `preferred` when it is one of them.
  int next(const ClosetState& c, int preferred) const {
    if (std::find(baskets.begin(), baskets.end(), preferred) != baskets.end() &&
        c.baskets[preferred].count > 0)
      return preferred;
    for (int b : baskets)
      if (c.baskets[b].count > 0) return b;
    return -1;
  }
};

/// The kinds of the baskets, the bigger and the taller items first: they have the fewest places
/// to go.
std::vector<ItemKind> kindsOf(const ClosetState& c) {
  std::vector<ItemKind> kinds;
  for (int b = 0; b < static_cast<int>(c.baskets.size()); ++b) {
    const BasketState& basket = c.baskets[b];
    auto same = std::find_if(kinds.begin(), kinds.end(), [&](const ItemKind& k) {
      return k.type == basket.type && k.size == basket.size && k.height == basket.height;
    });
    if (same == kinds.end()) {
      kinds.push_back({basket.type, basket.size, basket.height, {}});
      same = kinds.end() - 1;
    }
    same->baskets.push_back(b);
  }
  std::stable_sort(kinds.begin(), kinds.end(), [](const ItemKind& a, const ItemKind& b) {
    return std::make_pair(a.volume(), a.height) > std::make_pair(b.volume(), b.height);
  });
  return kinds;
}

/// States proved dead, by TypeProof::stateKey. One table serves every search of one hint, so
/// the take-back trials, which differ only in a few storages, share what the others proved.
struct DeadStates {
  std::unordered_set<std::string> keys;
  /// The cells of the storages after the one being filled, each state of them by a number, so
  /// that a key names them in four bytes.
  std::unordered_map<std::string, int> laterStorages;
};

/// Where an item may go in a storage: its cells and the ones of its bottom layer, as bits by
/// cellIndex (grids have at most 64 cells).
struct Place {
  uint64_t cells = 0;
  uint64_t bottom = 0;
};

/// The search of one storage type: storages in order, each filled at its first free cell by an
/// item or left empty there, with failed states remembered.
class TypeProof {
 public:
  TypeProof(ClosetState& closet, std::vector<int> storages, std::vector<const ItemKind*> kinds,
            const SearchOptions& options, long& tried, DeadStates& failed)
      : closet_(closet),
        storages_(std::move(storages)),
        kinds_(std::move(kinds)),
        options_(options),
        failed_(failed),
        tried_(tried) {
    for (int s : storages_) empty_.emplace_back(closet_.storages[s].cells.size(), 0);
    // While storage s is filled, the ones after it are as they were when the search began.
    for (size_t s = 0; s < storages_.size(); ++s) {
      std::string cells;
      for (size_t j = s + 1; j < storages_.size(); ++j)
        for (CellState c : storage(static_cast<int>(j)).cells)
          cells.push_back(static_cast<char>(c));
      laterStorages_.push_back(
          failed_.laterStorages.emplace(std::move(cells), failed_.laterStorages.size())
              .first->second);
    }
    for (size_t s = 0; s < storages_.size(); ++s) places_.push_back(placesIn(storage(s)));
    const int kindCount = static_cast<int>(kinds_.size());
    for (int k = 0; k < kindCount; ++k) groups_.push_back(1u << k);
    for (int k = 1; k < kindCount; ++k) groups_.push_back((2u << k) - 1);
    std::vector<std::vector<uint64_t>> cover(storages_.size());
    for (size_t s = 0; s < storages_.size(); ++s)
      coverOf(static_cast<int>(s), openCells(static_cast<int>(s), 0), cover[s]);
    laterCover_.assign(storages_.size(), std::vector<int>(groups_.size(), 0));
    for (int s = static_cast<int>(storages_.size()) - 2; s >= 0; --s)
      for (size_t g = 0; g < groups_.size(); ++g)
        laterCover_[s][g] = laterCover_[s + 1][g] + unionCount(cover[s + 1], groups_[g]);
  }

  bool run() { return search(0); }
  bool gaveUp() const { return gaveUp_; }
  std::vector<SearchMove> moves;

 private:
  /// Per kind, every place an item of it fits in `st`; none where the storage refuses the kind.
  std::vector<std::vector<Place>> placesIn(const StorageState& st) const;
  static int unionCount(const std::vector<uint64_t>& cover, uint32_t group);
  bool search(int s);
  /// Whether the cells still open could hold the items left: for each kind on its own and for
  /// the kinds from the biggest down to each one, the cells of the places an item of them could
  /// still take.
  bool roomFor(int s, int first) const;
  /// The cells of storage `s` from `first` on that an item may still take: free, or above a
  /// cell that may take one, and not left empty for good.
  uint64_t openCells(int s, int first) const;
  /// For each kind, the cells of storage `s` covered by its places inside `open` that a finger
  /// may still hit.
  void coverOf(int s, uint64_t open, std::vector<uint64_t>& cover) const;
  /// Everything the search from storage `s` on depends on: the cells of that storage and the
  /// ones after it (the ones before are decided), and the items left of each kind.
  std::string stateKey(int s) const;
  bool footprintFree(int s, eng::IVec3 at, eng::IVec3 size) const;
  const StorageState& storage(int s) const { return closet_.storages[storages_[s]]; }

  ClosetState& closet_;
  std::vector<int> storages_;  ///< into closet_.storages
  std::vector<const ItemKind*> kinds_;
  const SearchOptions& options_;
  std::vector<std::vector<char>> empty_;  ///< per storage and cell: left empty for good
  DeadStates& failed_;
  std::vector<int> laterStorages_;  ///< per storage: DeadStates::laterStorages of the ones after
  /// Per storage and kind: the cells of each place an item of the kind may take there.
  std::vector<std::vector<std::vector<Place>>> places_;
  /// The groups of kinds roomFor checks, as bits into kinds_.
  std::vector<uint32_t> groups_;
  /// Per storage and group: the cells the group's places cover in the storages after it.
  std::vector<std::vector<int>> laterCover_;
  mutable std::vector<uint64_t> cover_;  ///< roomFor's, kept to spare an allocation a node
  long& tried_;
  bool gaveUp_ = false;
};

std::vector<std::vector<Place>> TypeProof::placesIn(const StorageState& st) const {
  std::vector<std::vector<Place>> places(kinds_.size());
  for (size_t k = 0; k < kinds_.size(); ++k) {
    const ItemKind& kind = *kinds_[k];
    const bool railHolds = st.type != StorageType::hang || st.railHeight >= kind.height;
    if (kind.type != st.type || !railHolds) continue;
    const eng::IVec3 size = kind.size;
    for (int l = 0; l + size.y <= st.dims.y; ++l)
      for (int r = 0; r + size.z <= st.dims.z; ++r)
        for (int c = 0; c + size.x <= st.dims.x; ++c) {
          Place place;
          for (int dl = 0; dl < size.y; ++dl)
            for (int dr = 0; dr < size.z; ++dr)
              for (int dc = 0; dc < size.x; ++dc) {
                const uint64_t bit = uint64_t{1} << cellIndex(st.dims, {c + dc, l + dl, r + dr});
                place.cells |= bit;
                if (dl == 0) place.bottom |= bit;
              }
          places[k].push_back(place);
        }
  }
  return places;
}

int TypeProof::unionCount(const std::vector<uint64_t>& cover, uint32_t group) {
  uint64_t cells = 0;
  for (size_t k = 0; k < cover.size(); ++k)
    if (group >> k & 1) cells |= cover[k];
  return __builtin_popcountll(cells);
}

uint64_t TypeProof::openCells(int s, int first) const {
  // An item claims the cells above its bottom layer whatever their state, and opens the ones
  // over its top: a cell may take an item when it is free, or when the one below it may.
  const StorageState& st = storage(s);
  const int layer = st.dims.x * st.dims.z;
  uint64_t open = 0;
  for (int i = first; i < static_cast<int>(st.cells.size()); ++i) {
    if (empty_[s][i]) continue;
    const CellState c = st.cells[i];
    const bool below = i >= layer && (open >> (i - layer) & 1);
    if (isFree(c) || (below && tagOf(c) != kPlacedTag)) open |= uint64_t{1} << i;
  }
  return open;
}

void TypeProof::coverOf(int s, uint64_t open, std::vector<uint64_t>& cover) const {
  cover.assign(kinds_.size(), 0);
  const StorageState& st = storage(s);
  if (st.capacity <= 0) return;
  // A cell hidden from the finger stays hidden: the cell in front of it only ever gets taken.
  uint64_t seen = 0;
  for (int i = 0; i < static_cast<int>(st.cells.size()); ++i)
    if (open >> i & 1 && fingerReaches(st, cellAddressOf(st.dims, i), false))
      seen |= uint64_t{1} << i;
  for (size_t k = 0; k < kinds_.size(); ++k)
    for (const Place& place : places_[s][k])
      if ((place.cells & ~open) == 0 && (place.bottom & seen) != 0) cover[k] |= place.cells;
}

bool TypeProof::roomFor(int s, int first) const {
  std::vector<uint64_t>& cover = cover_;
  coverOf(s, openCells(s, first), cover);
  for (size_t g = 0; g < groups_.size(); ++g) {
    int need = 0;
    for (size_t k = 0; k < kinds_.size(); ++k)
      if (groups_[g] >> k & 1) need += kinds_[k]->left(closet_) * kinds_[k]->volume();
    if (need > unionCount(cover, groups_[g]) + laterCover_[s][g]) return false;
  }
  return true;
}

std::string TypeProof::stateKey(int s) const {
  const StorageState& st = storage(s);
  std::string key{static_cast<char>(st.type), static_cast<char>(s)};
  const int later = laterStorages_[s];
  key.append(reinterpret_cast<const char*>(&later), sizeof later);
  for (size_t i = 0; i < st.cells.size(); ++i)
    key.push_back(static_cast<char>(st.cells[i] | (empty_[s][i] ? 0x10 : 0)));
  for (const ItemKind* k : kinds_) {
    const int left = k->left(closet_);
    key.push_back(static_cast<char>(left & 0xff));
    key.push_back(static_cast<char>(left >> 8));
  }
  return key;
}

bool TypeProof::footprintFree(int s, eng::IVec3 at, eng::IVec3 size) const {
  const StorageState& st = storage(s);
  if (at.x + size.x > st.dims.x || at.y + size.y > st.dims.y || at.z + size.z > st.dims.z)
    return false;
  for (int dx = 0; dx < size.x; ++dx)
    for (int dz = 0; dz < size.z; ++dz) {
      const int i = cellIndex(st.dims, {at.x + dx, at.y, at.z + dz});
      if (empty_[s][i] || !isFree(st.cells[i])) return false;
    }
  return true;
}

bool TypeProof::search(int s) {
  if (std::all_of(kinds_.begin(), kinds_.end(),
                  [this](const ItemKind* k) { return k->left(closet_) == 0; }))
    return true;
  if (s == static_cast<int>(storages_.size())) return false;
  if (tried_ >= options_.placementLimit) {
    gaveUp_ = true;
    return false;
  }
  StorageState& st = closet_.storages[storages_[s]];
  int first = -1;
  for (size_t i = 0; i < st.cells.size() && first < 0; ++i)
    if (isFree(st.cells[i]) && !empty_[s][i]) first = static_cast<int>(i);
  if (!roomFor(s, first < 0 ? static_cast<int>(st.cells.size()) : first)) return false;
  const std::string key = stateKey(s);
  if (failed_.keys.count(key)) return false;

  if (first < 0) {
    const bool done = search(s + 1);
    if (!done && !gaveUp_) failed_.keys.insert(key);
    return done;
  }

  // Every cell before `first` is decided, so an item covering it has it as its first column
  // and row; the finger hits the footprint's centre, which the placement tries first.
  const eng::IVec3 at = cellAddressOf(st.dims, first);
  for (const ItemKind* kind : kinds_) {
    const int basket = kind->next(closet_, options_.basket);
    if (basket < 0 || !mayGoIn(st, closet_.baskets[basket]) || !footprintFree(s, at, kind->size))
      continue;
    // The finger hits the footprint's centre, or where the centre is hidden from the camera
    // another cell of its bottom layer that it sees.
    eng::IVec3 hit{at.x + (kind->size.x - 1) / 2, at.y, at.z + (kind->size.z - 1) / 2};
    for (int d = 0; d < kind->size.x * kind->size.z && !fingerReaches(st, hit, false); ++d)
      hit = {at.x + d % kind->size.x, at.y, at.z + d / kind->size.x};
    if (!fingerReaches(st, hit, false)) continue;
    ++tried_;
    const std::vector<CellState> cellsBefore = st.cells;
    const int capacityBefore = st.capacity;
    std::vector<eng::IVec3> claimed;
    if (!place(closet_, storages_[s], basket, hit, &claimed)) continue;
    if (std::find(claimed.begin(), claimed.end(), at) != claimed.end()) {
      moves.push_back({st.index, basket, hit, claimed});
      if (search(s)) return true;
      moves.pop_back();
    }
    closet_.items.pop_back();
    ++closet_.baskets[basket].count;
    st.cells = cellsBefore;
    st.capacity = capacityBefore;
    if (gaveUp_) return false;
  }
  empty_[s][first] = 1;
  if (search(s)) return true;
  empty_[s][first] = 0;
  if (!gaveUp_) failed_.keys.insert(key);
  return false;
}

/// The storage types with items left, the preferred ones first.
std::vector<StorageType> typesToSearch(const ClosetState& c, const SearchOptions& o) {
  std::vector<StorageType> types;
  auto add = [&](StorageType t) {
    if (std::find(types.begin(), types.end(), t) != types.end()) return;
    for (const BasketState& b : c.baskets)
      if (b.type == t && b.count > 0) return types.push_back(t);
  };
  if (o.basket >= 0 && o.basket < static_cast<int>(c.baskets.size())) add(c.baskets[o.basket].type);
  for (const StorageState& s : c.storages)
    if (s.index == o.storage) add(s.type);
  for (const BasketState& b : c.baskets) add(b.type);
  return types;
}

/// Puts away every item of `type` left in `closet` (which the search changes); the moves in
/// `moves`. False when they cannot all go, with `gaveUp` when the limit was the reason.
/// Dead states found go into `failed`, and those in it are not searched again.
bool solveType(ClosetState& closet, StorageType type, const SearchOptions& options, long& tried,
               std::vector<SearchMove>& moves, bool& gaveUp, DeadStates& failed) {
  const std::vector<ItemKind> kinds = kindsOf(closet);
  // Every kind of the type, with items left or not, so that a state key names the same kinds in
  // every search sharing `failed`.
  std::vector<const ItemKind*> typeKinds;
  for (const ItemKind& k : kinds)
    if (k.type == type) typeKinds.push_back(&k);
  std::vector<int> storages;
  for (int i = 0; i < static_cast<int>(closet.storages.size()); ++i)
    if (closet.storages[i].type == type) storages.push_back(i);
  // The preferred storage is filled first, so the first move is in it when it can be.
  std::stable_partition(storages.begin(), storages.end(),
                        [&](int i) { return closet.storages[i].index == options.storage; });
  TypeProof proof(closet, storages, typeKinds, options, tried, failed);
  const bool done = proof.run();
  gaveUp = proof.gaveUp();
  if (done) moves.insert(moves.end(), proof.moves.begin(), proof.moves.end());
  return done;
}

/// Whether a finger in undo mode reaches a cell of item `item`.
bool reachable(const ClosetState& closet, int item) {
  const PlacedItem& p = closet.items[item];
  return std::any_of(p.cells.begin(), p.cells.end(), [&](eng::IVec3 c) {
    return fingerReaches(closet.storages[p.storage], c, true, p.cells);
  });
}

/// Takes back the items of `set` (bits into closet.items) in an order in which each may go;
/// false when some can never go, leaving `closet` as it was. `order` gets the items taken.
bool takeBackAll(ClosetState& closet, uint64_t set, std::vector<PlacedItem>& order) {
  ClosetState after = closet;
  std::vector<int> ids;  // ids[i]: the original item now at after.items[i]
  for (int i = 0; i < static_cast<int>(closet.items.size()); ++i) ids.push_back(i);
  order.clear();
  while (set) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(after.items.size()) && found < 0; ++i)
      if ((set >> ids[i] & 1) && mayTakeBack(after, i) && reachable(after, i)) found = i;
    if (found < 0) return false;
    set &= ~(uint64_t{1} << ids[found]);
    order.push_back(after.items[found]);
    takeBack(after, found);
    ids.erase(ids.begin() + found);
  }
  closet = std::move(after);
  return true;
}

}  // namespace

SearchResult solveCloset(const ClosetState& start, const SearchOptions& options) {
  SearchResult result;
  ClosetState closet = start;
  DeadStates failed;
  for (StorageType type : typesToSearch(closet, options)) {
    if (!solveType(closet, type, options, result.placementsTried, result.moves, result.gaveUp,
                   failed)) {
      result.stuck = type;
      return result;
    }
  }
  result.solved = true;
  return result;
}

Hint findHint(const ClosetState& start, const SearchOptions& options) {
  Hint hint;
  DeadStates failed;
  // Which types are stuck, each searched on its own.
  std::vector<StorageType> stuck;
  std::optional<SearchMove> first;
  for (StorageType type : typesToSearch(start, options)) {
    ClosetState closet = start;
    std::vector<SearchMove> moves;
    bool gaveUp = false;
    if (solveType(closet, type, options, hint.placementsTried, moves, gaveUp, failed)) {
      if (!first && !moves.empty()) first = moves.front();
    } else {
      stuck.push_back(type);
    }
  }
  if (stuck.empty()) {
    hint.found = true;
    hint.move = first;
    return hint;
  }

  auto isStuckItem = [&](const PlacedItem& item) {
    return std::find(stuck.begin(), stuck.end(), start.storages[item.storage].type) != stuck.end();
  };
  auto finishable = [&](const ClosetState& closet) {
    for (StorageType type : stuck) {
      ClosetState trial = closet;
      std::vector<SearchMove> moves;
      bool gaveUp = false;
      if (!solveType(trial, type, options, hint.placementsTried, moves, gaveUp, failed))
        return false;
    }
    return true;
  };

  // Sets of items taken back, one item more at each round; a set of k items is one of k - 1
  // with one item more that may go after them.
  constexpr int kMostItems = 64;
  const long budgetEnd = options.placementLimit;
  uint64_t all = 0;
  for (int i = 0; i < static_cast<int>(start.items.size()); ++i)
    if (isStuckItem(start.items[i]) && i < kMostItems) all |= uint64_t{1} << i;
  const bool fewEnough = start.items.size() <= kMostItems;
  std::vector<uint64_t> round{0};
  std::set<uint64_t> seen{0};
  std::vector<PlacedItem> order;
  while (fewEnough && !round.empty() && hint.placementsTried < budgetEnd) {
    std::vector<uint64_t> next;
    for (uint64_t set : round) {
      for (int i = 0; i < static_cast<int>(start.items.size()); ++i) {
        const uint64_t bit = uint64_t{1} << i;
        if (!(all & bit) || (set & bit) || !seen.insert(set | bit).second) continue;
        // A trial's take-backs are moves too, paid from the budget: with dead states shared,
        // a trial can cost no placement at all, and the sets of items grow without end.
        ++hint.placementsTried;
        ClosetState trial = start;
        if (!takeBackAll(trial, set | bit, order)) continue;
        hint.placementsTried += static_cast<long>(order.size());
        next.push_back(set | bit);
        if (finishable(trial)) {
          hint.found = true;
          hint.takeBack = order;
          return hint;
        }
        if (hint.placementsTried >= budgetEnd) break;
      }
      if (hint.placementsTried >= budgetEnd) break;
    }
    round = std::move(next);
  }

  // Past the budget: every item of the stuck types goes back.
  ClosetState trial = start;
  std::vector<PlacedItem> taken;
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < static_cast<int>(trial.items.size()); ++i)
      if (isStuckItem(trial.items[i]) && mayTakeBack(trial, i) && reachable(trial, i)) {
        taken.push_back(trial.items[i]);
        takeBack(trial, i);
        again = true;
        break;
      }
  }
  // Their storages are then as the level began, which the content check proves finishable.
  hint.found = true;
  hint.wholeTypes = true;
  hint.takeBack = std::move(taken);
  if (hint.takeBack.empty()) {
    // Nothing of theirs to take back: the search ran out of placements on the level's start
    // itself, and a search of its own finds the move.
    SearchOptions fresh = options;
    fresh.placementLimit = options.placementLimit + kHintPlacementLimit;
    for (StorageType type : stuck) {
      ClosetState closet = start;
      std::vector<SearchMove> moves;
      bool gaveUp = false;
      long tried = 0;
      if (solveType(closet, type, fresh, tried, moves, gaveUp, failed) && !moves.empty()) {
        hint.move = moves.front();
        break;
      }
    }
    hint.found = hint.move.has_value();
  }
  return hint;
}

const char* itemTypeName(StorageType t) {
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
