// The room check of the search of one storage type (TypeProof): whether the cells still open
// could hold the items left, counted with bits.

#include <algorithm>

#include "closet/cell_state.h"
#include "search/type_proof.h"

namespace closet_search {

namespace {

/// The set bits of `bits`, without the library's call where the processor's own count is not
/// to be assumed.
int bitCount(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

/// The index of the lowest set bit of `bits`, which is not 0.
int lowestBit(uint64_t bits) { return __builtin_ctzll(bits); }

}  // namespace

void TypeProof::addPlacesIn(const StorageState& st) {
  for (const ItemKind* kind : kinds_) {
    Places places;
    const bool railHolds = st.type != StorageType::hang || st.railHeight >= kind->height;
    const eng::IVec3 size = kind->size;
    const bool fits = size.x <= st.dims.x && size.y <= st.dims.y && size.z <= st.dims.z;
    if (kind->type == st.type && railHolds && fits) {
      for (int dl = 0; dl < size.y; ++dl)
        for (int dr = 0; dr < size.z; ++dr)
          for (int dc = 0; dc < size.x; ++dc) {
            const uint64_t bit = uint64_t{1} << cellIndex(st.dims, {dc, dl, dr});
            places.cells |= bit;
            if (dl == 0) places.bottom |= bit;
          }
      for (int l = 0; l + size.y <= st.dims.y; ++l)
        for (int r = 0; r + size.z <= st.dims.z; ++r)
          for (int c = 0; c + size.x <= st.dims.x; ++c)
            places.starts |= uint64_t{1} << cellIndex(st.dims, {c, l, r});
    }
    places_.push_back(places);
  }
}

void TypeProof::groupCounts(const Cover& cover, PerGroup& counts) const {
  const size_t n = kinds_.size();
  uint64_t all = 0;
  for (size_t k = 0; k < n; ++k) {
    counts[k] = bitCount(cover[k]);
    all |= cover[k];
    if (k > 0) counts[n + k - 1] = bitCount(all);
  }
}

TypeProof::Cells TypeProof::cellsOf(int s, int first) const {
  // An item claims the cells above its bottom layer whatever their state, and opens the ones
  // over its top: a cell may take an item when it is free, or when the one below it may.
  const StorageState& st = storage(s);
  const int layer = st.dims.x * st.dims.z;
  const char* empty = leftEmpty(s);
  Cells cells;
  for (int i = 0; i < static_cast<int>(st.cells.size()); ++i) {
    const CellState c = st.cells[i];
    if (isActive(c)) cells.active |= uint64_t{1} << i;
    if (i < first || empty[i]) continue;
    const bool below = i >= layer && (cells.open >> (i - layer) & 1);
    if (isFree(c) || (below && tagOf(c) != kPlacedTag)) cells.open |= uint64_t{1} << i;
  }
  return cells;
}

void TypeProof::coverOf(int s, uint64_t open, uint64_t active, Cover& cover) const {
  std::fill_n(cover.begin(), kinds_.size(), 0);
  const StorageState& st = storage(s);
  if (st.capacity <= 0) return;
  // A cell hidden from the finger stays hidden: the cell in front of it only ever gets taken.
  const int front = st.dims.x * st.dims.z + st.dims.x;
  const uint64_t seen = open & ~((active >> front) & hasFront_[s]);
  // All the places of a kind at once, a shift for each of the item's cells: the starts whose
  // item lies inside `open`, of those the ones whose bottom layer the finger sees, and the cells
  // of their items.
  const Places* places = &places_[s * kinds_.size()];
  for (size_t k = 0; k < kinds_.size(); ++k) {
    if (left_[k] <= 0) continue;
    uint64_t inside = places[k].starts;
    for (uint64_t c = places[k].cells; c && inside; c &= c - 1) inside &= open >> lowestBit(c);
    uint64_t seenFrom = 0;
    for (uint64_t c = places[k].bottom; c && inside; c &= c - 1) seenFrom |= seen >> lowestBit(c);
    const uint64_t starts = inside & seenFrom;
    for (uint64_t c = places[k].cells; c && starts; c &= c - 1) cover[k] |= starts << lowestBit(c);
  }
}

void TypeProof::roomIn(int s, int first, Room& room) const {
  const auto [open, active] = cellsOf(s, first);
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
  std::fill_n(room.bestGain.begin(), groups_.size(), 0);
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
  roomIn(s, first, here_);
  const int spare = trial_ ? trial_->budget - leftOut_ : 0;
  std::fill_n(outHere_.begin(), kinds_.size(), 0);
  for (int r : takenIn_[s])
    if (fate_[r] == kOut) ++outHere_[trial_->items[r].kind];
  const size_t n = kinds_.size();
  for (size_t k = 0; k < n; ++k) {
    need_[k] = (left_[k] - outHere_[k] - laterTaken_[s * n + k]) * kinds_[k]->volume();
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

}  // namespace closet_search
