#pragma once
// The states a search of one storage type has proved dead, kept for the searches of one hint.
// A state's key is its numbers packed into 64-bit words, exact: two keys are the same only when
// every word is, so a live state is never taken for a dead one. The keys lie end to end in one
// buffer and an open-addressing table of their hashes finds them, so that remembering a state
// costs no allocation of its own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace closet_search {

/// A key as the search packs it: `size` words from `words`, and their hash (hashOf).
struct StateKey {
  const uint64_t* words = nullptr;
  uint32_t size = 0;
  uint64_t hash = 0;
};

uint64_t hashOf(const uint64_t* words, size_t size);

/// Packed keys, each numbered in the order it came in.
class KeyTable {
 public:
  /// The number of `key`, or -1 when the table does not hold it.
  int find(const StateKey& key) const;
  /// The number of `key`, which it gets now when it is new.
  int add(const StateKey& key);

 private:
  struct Slot {
    uint64_t hash = 0;
    size_t at = 0;      ///< into words_
    uint32_t size = 0;  ///< 0: an empty slot (no key is empty)
    int number = 0;
  };
  /// The slot that holds `key`, or the empty one where it would go.
  size_t slotOf(const StateKey& key) const;
  void grow();

  std::vector<Slot> slots_;  ///< a power of two of them, at most half taken
  std::vector<uint64_t> words_;
  int count_ = 0;
};

/// What the searches sharing it have found. One serves every search of one hint, so the
/// take-back trials, which differ only in a few storages, share what the others proved.
struct DeadStates {
  /// States proved dead, by TypeProof::stateKey.
  KeyTable keys;
  /// The cells of the storages after the one being filled, each state of them by a number, so
  /// that a key names them in one word.
  KeyTable laterStorages;
};

}  // namespace closet_search
