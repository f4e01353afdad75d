#include "search/item_kinds.h"

#include <algorithm>
#include <utility>

namespace closet_search {

std::vector<ItemKind> kindsOf(const ClosetState& c) {
  std::vector<ItemKind> kinds;
  kinds.reserve(c.baskets.size());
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
  // A closet has a few kinds: sorted by insertion, which keeps the order of equals and needs no
  // buffer.
  auto before = [](const ItemKind& a, const ItemKind& b) {
    return std::make_pair(a.volume(), a.height) > std::make_pair(b.volume(), b.height);
  };
  for (auto i = kinds.begin(); i != kinds.end(); ++i)
    std::rotate(std::upper_bound(kinds.begin(), i, *i, before), i, i + 1);
  return kinds;
}

}  // namespace closet_search
