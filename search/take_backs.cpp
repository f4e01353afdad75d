#include "search/take_backs.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "closet/grid_cell.h"

namespace closet_search {

bool reachable(const ClosetState& closet, int item) {
  const PlacedItem& p = closet.items[item];
  return std::any_of(p.cells.begin(), p.cells.end(), [&](eng::IVec3 c) {
    return fingerReaches(closet.storages[p.storage], c, true, p.cells);
  });
}

bool takeBackAll(ClosetState& closet, std::vector<char> set, std::vector<PlacedItem>& order,
                 std::vector<int>* taken) {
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

}  // namespace closet_search
