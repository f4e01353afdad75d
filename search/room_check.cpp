// The room check of the search of one storage type (TypeProof): whether the cells still open
// could hold the items left, counted with bits.

#include <algorithm>

#include "closet/cell_state.h"
#include "search/type_proof.h"

namespace closet_search {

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

}  // namespace closet_search
