#include "search/take_backs.h"

#include <algorithm>
#include <cstddef>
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
  std::vector<int> ids;  // ids[i]: the original item now at closet.items[i]
  for (int i = 0; i < static_cast<int>(closet.items.size()); ++i) ids.push_back(i);
  // Where each item taken so far was, and its storage's cells before, end to end: enough to put
  // the closet back as it was when some item can never go.
  std::vector<int> at;
  std::vector<CellState> cellsBefore;
  order.clear();
  if (taken) taken->clear();
  for (int left = static_cast<int>(std::count(set.begin(), set.end(), 1)); left > 0; --left) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(closet.items.size()) && found < 0; ++i)
      if (set[ids[i]] && mayTakeBack(closet, i) && reachable(closet, i)) found = i;
    if (found < 0) {
      for (size_t t = at.size(); t-- > 0;) {
        const PlacedItem& item = order[t];
        StorageState& st = closet.storages[item.storage];
        std::copy(cellsBefore.end() - static_cast<std::ptrdiff_t>(st.cells.size()),
                  cellsBefore.end(), st.cells.begin());
        cellsBefore.resize(cellsBefore.size() - st.cells.size());
        st.capacity -= static_cast<int>(item.cells.size());
        --closet.baskets[item.basket].count;
        closet.items.insert(closet.items.begin() + at[t], item);
      }
      return false;
    }
    set[ids[found]] = 0;
    order.push_back(closet.items[found]);
    if (taken) taken->push_back(ids[found]);
    const std::vector<CellState>& cells = closet.storages[closet.items[found].storage].cells;
    cellsBefore.insert(cellsBefore.end(), cells.begin(), cells.end());
    at.push_back(found);
    takeBack(closet, found);
    ids.erase(ids.begin() + found);
  }
  return true;
}

namespace {

/// Takes back the items of `set` from `start` and puts away every item of `type`: whether the
/// closet can then be finished, within `options`' tries. Setting up the search of a set costs
/// about a try per storage of the type, so it counts that much: the many sets of a big closet
/// cannot run past the budget uncounted.
bool finishesWithout(const ClosetState& start, const std::vector<char>& set, StorageType type,
                     const SearchOptions& options, long setCost, long& tried, DeadStates& failed) {
  ClosetState after = start;
  std::vector<PlacedItem> taken;
  std::vector<SearchMove> moves;
  bool spent = false;
  tried += setCost;
  return takeBackAll(after, set, taken) &&
         solveType(after, type, options, tried, moves, spent, failed);
}

}  // namespace

int shortestLastPlaced(const ClosetState& start, StorageType type, const SearchOptions& options,
                       long& tried, DeadStates& failed, int shorterThan, std::vector<char>& out) {
  std::vector<int> placed;    // the type's items, into start.items, in placement order
  std::vector<int> storages;  // theirs, the one placed into last first
  for (int i = static_cast<int>(start.items.size()) - 1; i >= 0; --i)
    if (start.storages[start.items[i].storage].type == type) {
      placed.insert(placed.begin(), i);
      if (std::find(storages.begin(), storages.end(), start.items[i].storage) == storages.end())
        storages.push_back(start.items[i].storage);
    }
  const long setCost =
      static_cast<long>(std::count_if(start.storages.begin(), start.storages.end(),
                                      [&](const StorageState& st) { return st.type == type; }));
  std::vector<char> set(start.items.size(), 0);
  // The last `count` items of `storage` (-1: of any storage of the type) into `set`.
  auto lastOf = [&](int storage, int count) {
    std::fill(set.begin(), set.end(), 0);
    for (auto i = placed.rbegin(); i != placed.rend() && count > 0; ++i)
      if (storage < 0 || start.items[*i].storage == storage) {
        set[*i] = 1;
        --count;
      }
  };
  // A run the search cannot settle within kRunCheckTries counts as one that does not do: the
  // runs near the current state are the dead ends hard to prove dead.
  int best = -1;
  auto finishes = [&](int storage, int count) {
    if (tried >= options.placementLimit) return false;
    lastOf(storage, count);
    SearchOptions check = options;
    check.placementLimit = std::min(options.placementLimit, tried + kRunCheckTries);
    if (!finishesWithout(start, set, type, check, setCost, tried, failed)) return false;
    out = set;
    best = count;
    return true;
  };
  // Halving between a length that does not do and one that does (or that is not short enough)
  // finds a length that does; the longer runs are nearer the level's start, and quick to settle.
  auto halve = [&](int storage, int doesNot, int does) {
    while (does - doesNot > 1 && tried < options.placementLimit) {
      const int mid = (doesNot + does) / 2;
      (finishes(storage, mid) ? does : doesNot) = mid;
    }
  };
  const int n = static_cast<int>(placed.size());
  halve(-1, 0, std::min(shorterThan, n));
  // One storage's own last items may be fewer: a badly packed storage is the common dead end.
  for (int storage : storages) {
    const int own = static_cast<int>(std::count_if(
        placed.begin(), placed.end(), [&](int i) { return start.items[i].storage == storage; }));
    if (own == n) continue;  // the runs of all the type's items, halved above
    const int bound = best > 0 ? best : shorterThan;
    if (own >= bound)
      halve(storage, 0, bound);
    else if (finishes(storage, own))
      halve(storage, 0, own);
  }
  return best;
}

bool fewestTakeBacks(const ClosetState& start, StorageType type, const SearchOptions& options,
                     bool dead, long& tried, DeadStates& failed, SpareTries& spare,
                     std::vector<char>& out) {
  std::vector<char> all(start.items.size(), 0);
  for (size_t i = 0; i < start.items.size(); ++i)
    all[i] = start.storages[start.items[i].storage].type == type;
  // Until something shorter is found: every item of the type, which leaves its storages as
  // the level began, and the content check proves every level finishable from its start.
  out = all;
  const int whole = static_cast<int>(std::count(all.begin(), all.end(), 1));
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
  // The searches that leave items out spend the hint's budget, or once it is spent, the spare.
  const SearchOptions* trialOptions = &options;
  long* trialTried = &tried;
  trial.accept = [&](const std::vector<int>& left) {
    std::vector<char> set(start.items.size(), 0);
    for (int r : left) set[trial.items[r].item] = 1;
    ClosetState after = start;
    std::vector<PlacedItem> taken;
    std::vector<SearchMove> moves;
    bool spent = false;
    if (!takeBackAll(after, set, taken) ||
        !solveType(after, type, *trialOptions, *trialTried, moves, spent, failed))
      return false;
    out = set;
    return true;
  };

  // One item, then two, then three of one storage: each set on its own, as the game takes it
  // back.
  const long setCost = static_cast<long>(scope.storages.size());
  std::vector<char> set(start.items.size(), 0);
  auto solvesWith = [&](std::initializer_list<int> items) {
    for (int id : items) set[id] = 1;
    const bool solved = finishesWithout(start, set, type, options, setCost, tried, failed);
    if (solved) out = set;
    for (int id : items) set[id] = 0;
    return solved;
  };
  auto spent = [&] { return tried >= options.placementLimit; };
  const bool bits = fitsBits(cleared, scope.storages, scope.typeKinds.size());
  DeadStates trialFailed;
  enum class Trial { found, none, ranOut };
  // A search from `cleared` that leaves at most `budget` of the items out.
  auto leaveOut = [&](int budget) {
    trial.budget = budget;
    ClosetState closet = cleared;
    TypeProof proof(closet, scope.storages, scope.typeKinds, *trialOptions, *trialTried,
                    trialFailed, &trial);
    if (proof.run()) return Trial::found;
    return proof.gaveUp() || *trialTried >= trialOptions->placementLimit ? Trial::ranOut
                                                                         : Trial::none;
  };
  // Out of tries, with no way found of fewer than `fewest` items (none ruled out unless the
  // state is proved a dead end): in the spare tries, the shortest run of the last placed items,
  // then the searches that leave items out from one fewer than that down, each way found being
  // shorter. True when one finds a way of `fewest`.
  SearchOptions runs = options, fewer = options;
  runs.placementLimit = kLastPlacedTries;
  fewer.placementLimit = kFewerOutTries;
  auto ranOut = [&](int fewest) {
    if (!dead) fewest = 0;
    int best = shortestLastPlaced(start, type, runs, spare.runs, failed, whole, out);
    if (best < 0) best = whole;
    trialOptions = &fewer;
    trialTried = &spare.fewer;
    while (bits && best > std::max(fewest, 1) && leaveOut(best - 1) == Trial::found)
      best = static_cast<int>(std::count(out.begin(), out.end(), 1));
    return best == fewest;
  };
  for (int id : ids) {
    if (solvesWith({id})) return true;
    if (spent()) return ranOut(1);
  }
  for (size_t a = 0; a < ids.size(); ++a)
    for (size_t b = a + 1; b < ids.size(); ++b) {
      if (solvesWith({ids[a], ids[b]})) return true;
      if (spent()) return ranOut(2);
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
        if (spent()) return ranOut(3);
      }
    }

  if (!bits) return ranOut(3);  // too big for the search that leaves items out
  for (int budget = 3; budget < whole; ++budget) {
    const Trial t = leaveOut(budget);
    if (t == Trial::found) return true;
    if (t == Trial::ranOut) return ranOut(budget);
  }
  return true;
}

}  // namespace closet_search
