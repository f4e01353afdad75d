#include "search/closet_search.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "closet/grid_cell.h"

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

/// Whether the room check's bits hold the storages and kinds of a search: a cell a bit, a kind
/// a bit of a group.
bool fitsBits(const ClosetState& closet, const std::vector<int>& storages, size_t kinds) {
  return kinds <= 32 && std::all_of(storages.begin(), storages.end(),
                                    [&](int i) { return closet.storages[i].cells.size() <= 64; });
}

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
            const TakeBackTrial* trial = nullptr)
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
        for (CellState c : storage(static_cast<int>(j)).cells)
          cells.push_back(static_cast<char>(c));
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

  bool run() { return search(0); }
  bool gaveUp() const { return gaveUp_; }
  std::vector<SearchMove> moves;

 private:
  /// Per kind, every place an item of it fits in `st`; none where the storage refuses the kind.
  std::vector<std::vector<Place>> placesIn(const StorageState& st) const;
  /// The cells of each group of kinds out of each kind's: the kinds on their own, then the
  /// kinds from the biggest down to each one.
  void groupCounts(const std::vector<uint64_t>& cover, std::vector<int>& counts) const;
  bool search(int s);
  /// All items are put away: true, or in a take-back search what `accept` says of the items left
  /// out.
  bool finish();
  /// A taken-back item put back where it was: its cells free, and the items under it back.
  bool mayPutBack(int r) const;
  /// Taken-back items of storage `s` still out, whose cells `cells` now takes, are left out for
  /// good; they go into `lost`.
  void loseUnder(int s, uint64_t cells, std::vector<int>& lost);
  void restore(const std::vector<int>& lost);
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
  /// The cells of storage `s` from `first` on that an item may still take: free, or above a
  /// cell that may take one, and not left empty for good.
  uint64_t openCells(int s, int first) const;
  /// For each kind, the cells of storage `s` covered by its places inside `open` that a finger
  /// may still hit, were the storage's switched-on cells `active`.
  void coverOf(int s, uint64_t open, uint64_t active, std::vector<uint64_t>& cover) const;
  /// What the places of each group of kinds cover of storage `s`'s open cells: with the
  /// taken-back items still out put back where they were; the most any one of them, left out,
  /// adds to that, less its own cells; and with all of them left out, as two or more may open
  /// more than each on its own.
  struct Room {
    explicit Room(size_t groups) : base(groups, 0), bestGain(groups, 0), allOut(groups, 0) {}
    std::vector<int> base, bestGain, allOut;  ///< per group
  };
  void roomIn(int s, uint64_t open, Room& room) const;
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
  /// Per storage: the Room of the storages after it, summed (the best gain the most of theirs).
  std::vector<Room> later_;
  /// Per storage and kind: the taken-back items of the storages after it.
  std::vector<std::vector<int>> laterTaken_;
  /// Per storage: the cells whose cell in front (a layer up, a row nearer) is in the grid.
  std::vector<uint64_t> hasFront_;
  mutable std::vector<uint64_t> cover_;  ///< kept to spare an allocation a node
  mutable Room here_{0};
  mutable std::vector<int> outHere_, left_, need_, counts_;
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

void TypeProof::groupCounts(const std::vector<uint64_t>& cover, std::vector<int>& counts) const {
  const size_t n = kinds_.size();
  counts.resize(groups_.size());
  uint64_t all = 0;
  for (size_t k = 0; k < n; ++k) {
    counts[k] = __builtin_popcountll(cover[k]);
    all |= cover[k];
    if (k > 0) counts[n + k - 1] = __builtin_popcountll(all);
  }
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

void TypeProof::coverOf(int s, uint64_t open, uint64_t active, std::vector<uint64_t>& cover) const {
  cover.assign(kinds_.size(), 0);
  const StorageState& st = storage(s);
  if (st.capacity <= 0) return;
  // A cell hidden from the finger stays hidden: the cell in front of it only ever gets taken.
  const int front = st.dims.x * st.dims.z + st.dims.x;
  const uint64_t seen = open & ~((active >> front) & hasFront_[s]);
  for (size_t k = 0; k < kinds_.size(); ++k)
    if (left_[k] > 0)
      for (const Place& place : places_[s][k])
        if ((place.cells & ~open) == 0 && (place.bottom & seen) != 0) cover[k] |= place.cells;
}

void TypeProof::roomIn(int s, uint64_t open, Room& room) const {
  const StorageState& st = storage(s);
  uint64_t active = 0;
  for (int i = 0; i < static_cast<int>(st.cells.size()); ++i)
    if (isActive(st.cells[i])) active |= uint64_t{1} << i;
  // The taken-back items still out: their cells, and the ones over them that putting them back
  // switches on.
  uint64_t out = 0, outOn = 0;
  for (int r : takenIn_[s])
    if (fate_[r] == kOut) {
      out |= trial_->items[r].cells;
      outOn |= trial_->items[r].cells | trial_->items[r].above;
    }
  coverOf(s, open, active, cover_);
  groupCounts(cover_, room.allOut);
  room.bestGain.assign(groups_.size(), 0);
  if (!out) {
    room.base = room.allOut;
    return;
  }
  coverOf(s, open & ~out, active | outOn, cover_);
  groupCounts(cover_, room.base);
  for (int r : takenIn_[s]) {
    if (fate_[r] != kOut) continue;
    const TakenBack& taken = trial_->items[r];
    uint64_t othersOn = 0;
    for (int o : takenIn_[s])
      if (o != r && fate_[o] == kOut) othersOn |= trial_->items[o].cells | trial_->items[o].above;
    coverOf(s, open & ~(out & ~taken.cells), active | othersOn, cover_);
    groupCounts(cover_, counts_);
    for (size_t g = 0; g < groups_.size(); ++g) {
      const int gain = counts_[g] - room.base[g] -
                       (groups_[g] >> taken.kind & 1 ? kinds_[taken.kind]->volume() : 0);
      room.bestGain[g] = std::max(room.bestGain[g], gain);
    }
  }
}

bool TypeProof::roomFor(int s, int first) const {
  if (!bits_) return true;
  // The taken-back items still out go back where they were, but for at most `spare` of them.
  for (size_t k = 0; k < kinds_.size(); ++k) left_[k] = kinds_[k]->left(closet_);
  roomIn(s, openCells(s, first), here_);
  const int spare = trial_ ? trial_->budget - leftOut_ : 0;
  outHere_.assign(kinds_.size(), 0);
  for (int r : takenIn_[s])
    if (fate_[r] == kOut) ++outHere_[trial_->items[r].kind];
  const size_t n = kinds_.size();
  need_.resize(groups_.size());
  for (size_t k = 0; k < n; ++k) {
    need_[k] = (left_[k] - outHere_[k] - laterTaken_[s][k]) * kinds_[k]->volume();
    if (k > 0) need_[n + k - 1] = (k > 1 ? need_[n + k - 2] : need_[0]) + need_[k];
  }
  for (size_t g = 0; g < groups_.size(); ++g) {
    const int need = need_[g];
    int have = here_.base[g] + later_[s].base[g];
    if (spare > 1)
      have = here_.allOut[g] + later_[s].allOut[g];
    else if (spare == 1)
      have += std::max(here_.bestGain[g], later_[s].bestGain[g]);
    if (need > have) return false;
  }
  return true;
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
/// What a search of one storage type works on: its kinds and its storages in search order.
struct TypeScope {
  std::vector<ItemKind> kinds;
  /// Every kind of the type, with items left or not, so that a state key names the same kinds
  /// in every search sharing a table of dead states.
  std::vector<const ItemKind*> typeKinds;
  std::vector<int> storages;  ///< into ClosetState::storages

  TypeScope(const ClosetState& closet, StorageType type, const SearchOptions& options)
      : kinds(kindsOf(closet)) {
    for (const ItemKind& k : kinds)
      if (k.type == type) typeKinds.push_back(&k);
    for (int i = 0; i < static_cast<int>(closet.storages.size()); ++i)
      if (closet.storages[i].type == type) storages.push_back(i);
    // The preferred storage is filled first, so the first move is in it when it can be.
    std::stable_partition(storages.begin(), storages.end(),
                          [&](int i) { return closet.storages[i].index == options.storage; });
  }
};

bool solveType(ClosetState& closet, StorageType type, const SearchOptions& options, long& tried,
               std::vector<SearchMove>& moves, bool& gaveUp, DeadStates& failed) {
  const TypeScope scope(closet, type, options);
  TypeProof proof(closet, scope.storages, scope.typeKinds, options, tried, failed);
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

/// Takes back the items `set` holds (by index into closet.items) in an order in which each may
/// go; false when some can never go, leaving `closet` as it was. `order` gets the items taken,
/// and `ids` their indices.
bool takeBackAll(ClosetState& closet, std::vector<char> set, std::vector<PlacedItem>& order,
                 std::vector<int>* taken = nullptr) {
  ClosetState after = closet;
  std::vector<int> ids;  // ids[i]: the original item now at after.items[i]
  for (int i = 0; i < static_cast<int>(closet.items.size()); ++i) ids.push_back(i);
  order.clear();
  if (taken) taken->clear();
  for (int left = static_cast<int>(std::count(set.begin(), set.end(), 1)); left > 0; --left) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(after.items.size()) && found < 0; ++i)
      if (set[ids[i]] && mayTakeBack(after, i) && reachable(after, i)) found = i;
    if (found < 0) return false;
    set[ids[found]] = 0;
    order.push_back(after.items[found]);
    if (taken) taken->push_back(ids[found]);
    takeBack(after, found);
    ids.erase(ids.begin() + found);
  }
  closet = std::move(after);
  return true;
}

/// The fewest of the player's items of `type` to take back from `start` so that every item of
/// the type can be put away, into `out` (by index into start.items): each item on its own
/// first, then each pair, then each three of one storage; then a search from the state with every
/// one of them taken back that can go, which puts them back where they were but for three at most,
/// then four, and so on. A way that leaves items out is kept only when taking back just them, in
/// the game, lets the plain search put everything away. False when the tries ran out first
/// (`gaveUp`) or no take-back helps.
bool fewestTakeBacks(const ClosetState& start, StorageType type, const SearchOptions& options,
                     long& tried, DeadStates& failed, std::vector<char>& out, bool& gaveUp) {
  std::vector<char> all(start.items.size(), 0);
  for (size_t i = 0; i < start.items.size(); ++i)
    all[i] = start.storages[start.items[i].storage].type == type;
  // Taken back as far as they go: ones that cannot go (hidden under what stays) stay in.
  ClosetState cleared = start;
  std::vector<int> ids;  // into start.items, in the order taken back
  std::vector<int> now;  // now[i]: the item of `start` at cleared.items[i]
  for (int i = 0; i < static_cast<int>(start.items.size()); ++i) now.push_back(i);
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < static_cast<int>(cleared.items.size()) && !again; ++i)
      if (all[now[i]] && mayTakeBack(cleared, i) && reachable(cleared, i)) {
        ids.push_back(now[i]);
        takeBack(cleared, i);
        now.erase(now.begin() + i);
        again = true;
      }
  }

  const TypeScope scope(cleared, type, options);
  if (!fitsBits(cleared, scope.storages, scope.typeKinds.size())) {
    gaveUp = true;  // too big for the take-back search: every item of the type goes back
    return false;
  }
  TakeBackTrial trial;
  for (int id : ids) {
    const PlacedItem& item = start.items[id];
    const StorageState& st = start.storages[item.storage];
    TakenBack taken;
    taken.item = id;
    taken.storage =
        static_cast<int>(std::find(scope.storages.begin(), scope.storages.end(), item.storage) -
                         scope.storages.begin());
    const BasketState& basket = start.baskets[item.basket];
    for (size_t k = 0; k < scope.typeKinds.size(); ++k) {
      const ItemKind& kind = *scope.typeKinds[k];
      if (kind.size == basket.size && kind.height == basket.height)
        taken.kind = static_cast<int>(k);
    }
    taken.first = static_cast<int>(st.cells.size());
    for (eng::IVec3 c : item.cells) {
      taken.cells |= uint64_t{1} << cellIndex(st.dims, c);
      taken.first = std::min(taken.first, cellIndex(st.dims, c));
    }
    for (eng::IVec3 c : item.cells) {
      const eng::IVec3 up = c + eng::IVec3{0, 1, 0};
      if (up.y < st.dims.y && !holdsCell(item.cells, up))
        taken.above |= uint64_t{1} << cellIndex(st.dims, up);
    }
    trial.items.push_back(taken);
  }
  for (size_t r = 0; r < ids.size(); ++r)
    for (size_t u = 0; u < ids.size(); ++u) {
      const PlacedItem& upper = start.items[ids[r]];
      const PlacedItem& lower = start.items[ids[u]];
      if (r == u || upper.storage != lower.storage) continue;
      const bool rests = std::any_of(upper.cells.begin(), upper.cells.end(), [&](eng::IVec3 c) {
        return holdsCell(lower.cells, c - eng::IVec3{0, 1, 0});
      });
      if (rests) trial.items[r].under.push_back(static_cast<int>(u));
    }
  trial.accept = [&](const std::vector<int>& left) {
    std::vector<char> set(start.items.size(), 0);
    for (int r : left) set[trial.items[r].item] = 1;
    ClosetState after = start;
    std::vector<PlacedItem> taken;
    std::vector<SearchMove> moves;
    bool spent = false;
    if (!takeBackAll(after, set, taken) ||
        !solveType(after, type, options, tried, moves, spent, failed))
      return false;
    out = set;
    return true;
  };

  // One item, then two, then three of one storage: each set on its own, as the game takes it
  // back. Setting up the search of a set costs about a try per storage, so it counts that much:
  // the pairs of a big closet cannot run past the budget uncounted.
  const long setCost = static_cast<long>(scope.storages.size());
  std::vector<char> set(start.items.size(), 0);
  auto solvesWith = [&](std::initializer_list<int> items) {
    for (int id : items) set[id] = 1;
    ClosetState after = start;
    std::vector<PlacedItem> taken;
    std::vector<SearchMove> moves;
    bool spent = false;
    tried += setCost;
    const bool solved = takeBackAll(after, set, taken) &&
                        solveType(after, type, options, tried, moves, spent, failed);
    if (solved) out = set;
    for (int id : items) set[id] = 0;
    return solved;
  };
  for (int id : ids) {
    if (solvesWith({id})) return true;
    if ((gaveUp = tried >= options.placementLimit)) return false;
  }
  for (size_t a = 0; a < ids.size(); ++a)
    for (size_t b = a + 1; b < ids.size(); ++b) {
      if (solvesWith({ids[a], ids[b]})) return true;
      if ((gaveUp = tried >= options.placementLimit)) return false;
    }
  // Three of one storage, where one storage packed badly is the common dead end.
  auto sameStorage = [&](size_t a, size_t b) {
    return start.items[ids[a]].storage == start.items[ids[b]].storage;
  };
  for (size_t a = 0; a < ids.size(); ++a)
    for (size_t b = a + 1; b < ids.size(); ++b) {
      if (!sameStorage(a, b)) continue;
      for (size_t c = b + 1; c < ids.size(); ++c) {
        if (!sameStorage(a, c)) continue;
        if (solvesWith({ids[a], ids[b], ids[c]})) return true;
        if ((gaveUp = tried >= options.placementLimit)) return false;
      }
    }

  DeadStates trialFailed;
  for (trial.budget = 3; trial.budget <= static_cast<int>(ids.size()); ++trial.budget) {
    ClosetState closet = cleared;
    TypeProof proof(closet, scope.storages, scope.typeKinds, options, tried, trialFailed, &trial);
    if (proof.run()) return true;
    if ((gaveUp = proof.gaveUp() || tried >= options.placementLimit)) return false;
  }
  return false;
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
  // The fewest take-backs of each stuck type on its own: types never share items.
  std::vector<char> out(start.items.size(), 0);
  bool gaveUp = false;
  for (StorageType type : stuck) {
    std::vector<char> ofType;
    if (!fewestTakeBacks(start, type, options, hint.placementsTried, failed, ofType, gaveUp)) {
      gaveUp = true;
      break;
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] |= ofType[i];
  }
  ClosetState after = start;
  if (!gaveUp && takeBackAll(after, out, hint.takeBack)) {
    hint.found = true;
    return hint;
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
    // Nothing of theirs to take back: the search ran out of tries on the level's start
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
