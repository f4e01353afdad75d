#pragma once
// The items of a closet by kind for the closet search: the baskets whose items are alike, which
// the search treats as one, so that it never tries the same placement once per basket.

#include <algorithm>
#include <vector>

#include "search/closet_state.h"

namespace closet_search {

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
std::vector<ItemKind> kindsOf(const ClosetState& c);

}  // namespace closet_search
