/*
 * Numbers packed keys from 0 in order of arrival, through a hash table with linear probing. find
 * and add share slotOf, which compares the words themselves once hash and size agree, so a hash
 * collision costs only extra steps. Keys are never removed, so an empty slot always ends a search.
 */
#include "search/dead_states.h"

#include <algorithm>

namespace closet_search {

uint64_t hashOf(const uint64_t* words, size_t size) {
  // Each word mixed in with a multiply and a fold, then the whole finished as splitmix64 does:
  // keys that differ in one cell's four bits land far apart.
  uint64_t h = 0x243f6a8885a308d3u ^ size;
  for (size_t i = 0; i < size; ++i) {
    h = (h ^ words[i]) * 0x9e3779b97f4a7c15u;
    h ^= h >> 29;
  }
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9u;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebu;
  return h ^ (h >> 31);
}

size_t KeyTable::slotOf(const StateKey& key) const {
  const size_t mask = slots_.size() - 1;
  // Ends because add keeps at least half the slots empty.
  for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.size == 0 || (slot.hash == key.hash && slot.size == key.size &&
                           std::equal(key.words, key.words + key.size, words_.begin() + slot.at)))
      return i;
  }
}

int KeyTable::find(const StateKey& key) const {
  if (slots_.empty()) return -1;
  const Slot& slot = slots_[slotOf(key)];
  return slot.size != 0 ? slot.number : -1;
}

int KeyTable::add(const StateKey& key) {
  // Growing comes first, since it would invalidate the slot reference. With 256 slots, the 129th
  // key triggers it (258 > 256).
  if (2 * (static_cast<size_t>(count_) + 1) > slots_.size()) grow();
  Slot& slot = slots_[slotOf(key)];
  if (slot.size == 0) {
    slot = {key.hash, words_.size(), key.size, count_++};
    words_.insert(words_.end(), key.words, key.words + key.size);
  }
  return slot.number;
}

void KeyTable::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<size_t>(256, 2 * old.size()), Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.size == 0) continue;
    // Stored keys are distinct, so the first empty slot will do without comparing words.
    size_t i = slot.hash & mask;
    while (slots_[i].size != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace closet_search
