#include "search/type_proof.h"

#include <algorithm>
#include <utility>

#include "closet/cell_state.h"

namespace closet_search {

bool fitsBits(const ClosetState& closet, const std::vector<int>& storages, size_t kinds) {
  return kinds <= 32 && std::all_of(storages.begin(), storages.end(),
                                    [&](int i) { return closet.storages[i].cells.size() <= 64; });
}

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
  for (int s : storages_) empty_.emplace_back(closet_.storages[s].cells.size(), 0);
  bits_ = fitsBits(closet_, storages_, kinds_.size());
  takenIn_.resize(storages_.size());
  if (trial_) {
    fate_.assign(trial_->items.size(), kOut);
    for (size_t r = 0; r < trial_->items.size(); ++r)
      takenIn_[trial_->items[r].storage].push_back(static_cast<int>(r));
  }
  // While storage s is filled, the ones after it are as they were when the search began.
  for (size_t s = 0; s < storages_.size(); ++s) {
    std::string cells;
    for (size_t j = s + 1; j < storages_.size(); ++j)
      for (CellState c : storage(static_cast<int>(j)).cells) cells.push_back(static_cast<char>(c));
    laterStorages_.push_back(
        failed_.laterStorages.emplace(std::move(cells), failed_.laterStorages.size())
            .first->second);
  }
  for (size_t s = 0; s < storages_.size() && bits_; ++s) {
    places_.push_back(placesIn(storage(s)));
    const eng::IVec3 dims = storage(static_cast<int>(s)).dims;
    uint64_t hasFront = 0;
    for (int i = 0; i < dims.x * dims.y * dims.z; ++i) {
      const eng::IVec3 at = cellAddressOf(dims, i);
      if (at.y + 1 < dims.y && at.z + 1 < dims.z) hasFront |= uint64_t{1} << i;
    }
    hasFront_.push_back(hasFront);
  }
  const int kindCount = static_cast<int>(kinds_.size());
  if (!bits_) return;  // a grid too big for the room check: searched without it
  // In the order groupCounts counts them.
  for (int k = 0; k < kindCount; ++k) groups_.push_back(1u << k);
  for (int k = 1; k < kindCount; ++k) groups_.push_back((2u << k) - 1);
  for (const ItemKind* k : kinds_) left_.push_back(k->left(closet_));
  // While storage s is filled, the ones after it are as they were, and so are the fates of
  // their taken-back items.
  const int count = static_cast<int>(storages_.size());
  later_.assign(count, Room(groups_.size()));
  laterTaken_.assign(count, std::vector<int>(kinds_.size(), 0));
  for (int s = count - 2; s >= 0; --s) {
    Room next(groups_.size());
    roomIn(s + 1, openCells(s + 1, 0), next);
    later_[s] = later_[s + 1];
    laterTaken_[s] = laterTaken_[s + 1];
    for (size_t g = 0; g < groups_.size(); ++g) {
      later_[s].base[g] += next.base[g];
      later_[s].allOut[g] += next.allOut[g];
      later_[s].bestGain[g] = std::max(later_[s].bestGain[g], next.bestGain[g]);
    }
    for (int r : takenIn_[s + 1]) ++laterTaken_[s][trial_->items[r].kind];
  }
}

std::string TypeProof::stateKey(int s) const {
  const StorageState& st = storage(s);
  std::string key;
  key.reserve(8 + st.cells.size() + 2 * kinds_.size() + takenIn_[s].size());
  key.push_back(static_cast<char>(st.type));
  key.push_back(static_cast<char>(s));
  const int later = laterStorages_[s];
  key.append(reinterpret_cast<const char*>(&later), sizeof later);
  for (size_t i = 0; i < st.cells.size(); ++i)
    key.push_back(static_cast<char>(st.cells[i] | (empty_[s][i] ? 0x10 : 0)));
  for (const ItemKind* k : kinds_) {
    const int left = k->left(closet_);
    key.push_back(static_cast<char>(left & 0xff));
    key.push_back(static_cast<char>(left >> 8));
  }
  if (trial_) {
    key.push_back(static_cast<char>(trial_->budget - leftOut_));
    for (int r : takenIn_[s]) key.push_back(fate_[r]);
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

bool TypeProof::finish() {
  if (!trial_) return true;
  std::vector<int> out;
  for (size_t r = 0; r < fate_.size(); ++r)
    if (fate_[r] != kPutBack) out.push_back(static_cast<int>(r));
  if (static_cast<int>(out.size()) > trial_->budget) return false;
  if (trial_->accept(out)) return true;
  ++refused_;
  return false;
}

bool TypeProof::mayPutBack(int r) const {
  const TakenBack& taken = trial_->items[r];
  if (fate_[r] != kOut || kinds_[taken.kind]->left(closet_) == 0) return false;
  const StorageState& st = storage(taken.storage);
  const int layer = cellAddressOf(st.dims, taken.first).y;
  for (int i = 0; i < static_cast<int>(st.cells.size()); ++i) {
    if (!(taken.cells >> i & 1)) continue;
    const bool bottom = cellAddressOf(st.dims, i).y == layer;
    if (empty_[taken.storage][i] || (bottom ? !isFree(st.cells[i]) : supports(st.cells[i])))
      return false;
  }
  return std::all_of(taken.under.begin(), taken.under.end(),
                     [this](int u) { return fate_[u] == kPutBack; });
}

void TypeProof::loseUnder(int s, uint64_t cells, std::vector<int>& lost) {
  for (int r : takenIn_[s])
    if (fate_[r] == kOut && (trial_->items[r].cells & cells) != 0) {
      fate_[r] = kLeftOut;
      ++leftOut_;
      lost.push_back(r);
    }
}

uint64_t TypeProof::hidersOf(int s, eng::IVec3 hit) const {
  const StorageState& st = storage(s);
  const eng::IVec3 front = hit + eng::IVec3{0, 1, 1};
  if (takenIn_[s].empty() || front.y >= st.dims.y || front.z >= st.dims.z) return 0;
  const uint64_t bit = uint64_t{1} << cellIndex(st.dims, front);
  uint64_t hiders = 0;
  for (int r : takenIn_[s]) {
    const TakenBack& taken = trial_->items[r];
    if (fate_[r] == kOut && ((taken.cells | taken.above) & bit)) hiders |= taken.cells;
  }
  return hiders;
}

void TypeProof::restore(const std::vector<int>& lost) {
  for (int r : lost) fate_[r] = kOut;
  leftOut_ -= static_cast<int>(lost.size());
}

bool TypeProof::placeAndSearch(int s, int basket, eng::IVec3 hit, uint64_t hiders,
                               uint64_t putBackCells, int first, bool amongPutBack,
                               uint64_t& tried) {
  StorageState& st = closet_.storages[storages_[s]];
  const std::vector<CellState> cellsBefore = st.cells;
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
    if (!overlaid) {
      st.cells = cellsBefore;
      return false;
    }
  }
  const std::vector<CellState> overlay = st.cells;
  std::vector<eng::IVec3> claimed;
  const bool placed = place(closet_, storages_[s], basket, hit, &claimed);
  if (amongPutBack)
    for (int i = 0; i < static_cast<int>(st.cells.size()); ++i)
      if ((overlaid >> i & 1) && st.cells[i] == overlay[i]) st.cells[i] = cellsBefore[i];
  if (!placed) return false;
  const eng::IVec3 at = cellAddressOf(st.dims, first);
  const bool coversFirst = std::find(claimed.begin(), claimed.end(), at) != claimed.end();
  uint64_t claimedCells = 0;
  if (bits_)
    for (eng::IVec3 c : claimed) claimedCells |= uint64_t{1} << cellIndex(st.dims, c);
  // A take-back search tries a hit or a walk more only for other cells than the last.
  const bool fresh = !trial_ || (claimedCells != tried && claimedCells != putBackCells);
  tried = claimedCells;
  if (coversFirst && fresh) {
    ++tried_;
    std::vector<int> lost;
    if (trial_) loseUnder(s, claimedCells | hiders, lost);
    moves.push_back({st.index, basket, hit, claimed});
    if (search(s)) return true;
    moves.pop_back();
    if (trial_) restore(lost);
  }
  closet_.items.pop_back();
  ++closet_.baskets[basket].count;
  st.cells = cellsBefore;
  st.capacity = capacityBefore;
  return false;
}

bool TypeProof::search(int s) {
  if (std::all_of(kinds_.begin(), kinds_.end(),
                  [this](const ItemKind* k) { return k->left(closet_) == 0; }))
    return finish();
  if (s == static_cast<int>(storages_.size())) return false;
  if (tried_ >= options_.placementLimit) {
    gaveUp_ = true;
    return false;
  }
  if (trial_ && leftOut_ > trial_->budget) return false;
  StorageState& st = closet_.storages[storages_[s]];
  int first = -1;
  for (size_t i = 0; i < st.cells.size() && first < 0; ++i)
    if (isFree(st.cells[i]) && !empty_[s][i]) first = static_cast<int>(i);
  if (!roomFor(s, first < 0 ? static_cast<int>(st.cells.size()) : first)) return false;
  const std::string key = stateKey(s);
  if (failed_.keys.count(key)) return false;
  const long refusedBefore = refused_;
  auto remember = [&] {
    if (!gaveUp_ && refused_ == refusedBefore) failed_.keys.insert(key);
  };

  if (first < 0) {
    // What is still out of this storage's taken-back items stays out.
    std::vector<int> lost;
    if (trial_) loseUnder(s, ~uint64_t{0}, lost);
    const bool done = (!trial_ || leftOut_ <= trial_->budget) && search(s + 1);
    if (trial_) restore(lost);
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
    const int basket = kind.next(closet_, -1);
    const std::vector<CellState> cellsBefore = st.cells;
    for (int i = 0; i < static_cast<int>(st.cells.size()); ++i)
      if (taken.cells >> i & 1) {
        st.cells[i] = kPlacedCell;
        const eng::IVec3 above = cellAddressOf(st.dims, i) + eng::IVec3{0, 1, 0};
        if (above.y < st.dims.y && !(taken.cells >> cellIndex(st.dims, above) & 1))
          st.cells[cellIndex(st.dims, above)] = kFreeCell;
      }
    const int size = kind.volume();
    st.capacity -= size;
    --closet_.baskets[basket].count;
    fate_[r] = kPutBack;
    ++tried_;
    if (search(s)) return true;
    fate_[r] = kOut;
    ++closet_.baskets[basket].count;
    st.capacity += size;
    st.cells = cellsBefore;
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
    eng::IVec3 hits[2]{eng::IVec3{-1}, eng::IVec3{-1}};
    uint64_t hiders[2]{0, 0};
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
  empty_[s][first] = 1;
  std::vector<int> lost;
  if (trial_) loseUnder(s, firstBit, lost);
  if (search(s)) return true;
  if (trial_) restore(lost);
  empty_[s][first] = 0;
  remember();
  return false;
}

TypeScope::TypeScope(const ClosetState& closet, StorageType type, const SearchOptions& options)
    : kinds(kindsOf(closet)) {
  for (const ItemKind& k : kinds)
    if (k.type == type) typeKinds.push_back(&k);
  for (int i = 0; i < static_cast<int>(closet.storages.size()); ++i)
    if (closet.storages[i].type == type) storages.push_back(i);
  // The preferred storage is filled first, so the first move is in it when it can be.
  std::stable_partition(storages.begin(), storages.end(),
                        [&](int i) { return closet.storages[i].index == options.storage; });
}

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
