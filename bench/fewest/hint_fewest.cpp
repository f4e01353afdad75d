// hint-fewest: how far the hint's take-backs are from the fewest. For every dead end among the
// hint benchmark's states (bench/hint_states.h), the fewest of the player's items to take back,
// found by a search with no budget: for each stuck storage type on its own (types never share
// items), every set of its items that the game lets go back, one item, then two, and so on, each
// taken back and searched to the end. A set can only go back when whatever rests on one of its
// items is in it too, so only such sets are tried. The hint's own answer, once checked, bounds
// the sizes tried. Slow (minutes on a few threads); not part of the test suite.
//
//   hint-fewest [--threads N] [--list] [--fewest FILE]
//
// --fewest keeps the fewest found in FILE, a line per state, and reads them from it when it is
// there: they do not change with the hint's search.
// It prints, by the fewest items to take back: the dead ends, the hints that take back exactly
// that many, the ones that take back more (by how many), and the hints that ran out of tries and
// fell back (how many they take back, against the fewest and against every item of the stuck
// types). --list prints a line per dead end as well.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "bench/hint_states.h"
#include "search/take_backs.h"

namespace {

/// Searches with far more tries than any hint has; a search that still runs out is reported.
constexpr long kUnbounded = 20'000'000;

/// The closet with only `type`'s items left to put away: the other types are settled apart.
ClosetState onlyType(ClosetState closet, StorageType type) {
  for (BasketState& b : closet.baskets)
    if (b.type != type) b.count = 0;
  return closet;
}

StorageType typeOf(const ClosetState& closet, const PlacedItem& item) {
  return closet.storages[item.storage].type;
}

enum class Outcome { solved, dead, undecided, cannotGo };

Outcome tryTakingBack(const ClosetState& closet, const std::vector<char>& set) {
  ClosetState after = closet;
  std::vector<PlacedItem> order;
  if (!closet_search::takeBackAll(after, set, order)) return Outcome::cannotGo;
  SearchOptions o;
  o.placementLimit = kUnbounded;
  const SearchResult r = solveCloset(after, o);
  if (r.solved) return Outcome::solved;
  return r.gaveUp ? Outcome::undecided : Outcome::dead;
}

struct TypeFewest {
  int fewest = 0;
  bool undecided = false;  ///< some set's search ran out even unbounded: fewest is an upper bound
};

/// The fewest items of `type` to take back from `closet` (which holds only that type's items
/// left), at most `bound`, which is known to do.
TypeFewest fewestOfType(const ClosetState& closet, StorageType type, int bound) {
  std::vector<int> ids;  // into closet.items, in placement order
  for (int i = 0; i < static_cast<int>(closet.items.size()); ++i)
    if (typeOf(closet, closet.items[i]) == type) ids.push_back(i);
  const int n = static_cast<int>(ids.size());
  // above[j]: the items (into ids) resting on ids[j], placed after it.
  std::vector<std::vector<int>> above(n);
  for (int j = 0; j < n; ++j)
    for (int a = 0; a < n; ++a) {
      const PlacedItem& lower = closet.items[ids[j]];
      const PlacedItem& upper = closet.items[ids[a]];
      if (a == j || upper.storage != lower.storage) continue;
      for (eng::IVec3 c : upper.cells)
        if (std::find(lower.cells.begin(), lower.cells.end(), c - eng::IVec3{0, 1, 0}) !=
            lower.cells.end()) {
          above[j].push_back(a);
          break;
        }
    }
  TypeFewest result;
  std::vector<char> in(n, 0);
  std::vector<char> set(closet.items.size(), 0);
  // Chooses `k` more items among ids[0..j], later ones first; true when a set of them solves.
  std::function<bool(int, int)> choose = [&](int j, int k) {
    if (k == 0) {
      const Outcome o = tryTakingBack(closet, set);
      if (o == Outcome::undecided) result.undecided = true;
      return o == Outcome::solved;
    }
    if (j + 1 < k) return false;
    const bool free = std::all_of(above[j].begin(), above[j].end(), [&](int a) { return in[a]; });
    if (free) {
      in[j] = set[ids[j]] = 1;
      const bool done = choose(j - 1, k - 1);
      in[j] = set[ids[j]] = 0;
      if (done) return true;
    }
    // Left in: nothing under it may go unless this does, which the free check sees.
    return choose(j - 1, k);
  };
  for (int k = 1; k < bound; ++k)
    if (choose(n - 1, k)) {
      result.fewest = k;
      return result;
    }
  result.fewest = bound;
  return result;
}

struct Row {
  bool deadEnd = false;
  int fewest = 0;
  int hint = 0;       ///< items the hint takes back
  int wholeType = 0;  ///< items of the stuck types
  bool fallback = false;
  bool hintValid = true;
  bool undecided = false;
};

/// `known`: the fewest, when already found; -1 to find it.
Row measure(const ClosetState& state, int known) {
  Row row;
  SearchOptions hintOptions;
  hintOptions.placementLimit = kHintPlacementLimit;
  const Hint hint = findHint(state, hintOptions);
  row.hint = static_cast<int>(hint.takeBack.size());
  row.fallback = hint.ranOut;
  for (StorageType type : {StorageType::hang, StorageType::place, StorageType::stand,
                           StorageType::iceCream, StorageType::eggs}) {
    const ClosetState only = onlyType(state, type);
    if (only.itemsLeft() == 0) continue;
    SearchOptions o;
    o.placementLimit = kUnbounded;
    if (solveCloset(only, o).solved) continue;
    row.deadEnd = true;
    // The hint's items of this type, and every item of it.
    std::vector<char> hinted(state.items.size(), 0), whole(state.items.size(), 0);
    int hintedCount = 0, wholeCount = 0;
    for (size_t i = 0; i < state.items.size(); ++i) {
      if (typeOf(state, state.items[i]) != type) continue;
      whole[i] = 1;
      ++wholeCount;
      for (const PlacedItem& back : hint.takeBack)
        if (back.storage == state.items[i].storage && back.cells == state.items[i].cells) {
          hinted[i] = 1;
          ++hintedCount;
        }
    }
    row.wholeType += wholeCount;
    int bound = wholeCount;
    if (tryTakingBack(only, hinted) == Outcome::solved)
      bound = hintedCount;
    else
      row.hintValid = false;
    if (tryTakingBack(only, whole) != Outcome::solved) row.hintValid = false;
    if (known >= 0) continue;
    const TypeFewest f = fewestOfType(only, type, bound);
    row.fewest += f.fewest;
    row.undecided |= f.undecided;
  }
  if (known >= 0) row.fewest = known;
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 1;
  bool list = false;
  const char* cache = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
      threads = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--list"))
      list = true;
    else if (!std::strcmp(argv[i], "--fewest") && i + 1 < argc)
      cache = argv[++i];
    else {
      std::fprintf(stderr, "usage: hint-fewest [--threads N] [--list] [--fewest FILE]\n");
      return 2;
    }
  }
  const HintStates& states = hintStates();
  std::vector<Row> rows(states.all.size());
  std::vector<int> known(states.all.size(), -1);
  std::vector<char> knownUndecided(states.all.size(), 0);
  FILE* in = cache ? std::fopen(cache, "r") : nullptr;
  if (in) {
    for (size_t i = 0; i < known.size(); ++i) {
      int undecided = 0;
      if (std::fscanf(in, "%d %d", &known[i], &undecided) != 2) {
        std::fprintf(stderr, "%s: line %zu is not \"fewest undecided\"\n", cache, i + 1);
        return 2;
      }
      knownUndecided[i] = static_cast<char>(undecided);
    }
    std::fclose(in);
  }
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < rows.size();) {
        rows[i] = measure(states.all[i], known[i]);
        if (known[i] >= 0) rows[i].undecided = knownUndecided[i];
      }
    });
  for (std::thread& w : workers) w.join();
  if (cache && !in) {
    FILE* outFile = std::fopen(cache, "w");
    if (!outFile) {
      std::fprintf(stderr, "%s: cannot be written\n", cache);
      return 2;
    }
    for (const Row& r : rows) std::fprintf(outFile, "%d %d\n", r.fewest, r.undecided ? 1 : 0);
    std::fclose(outFile);
  }

  struct Class {
    int states = 0, exact = 0, longer = 0, longerBy = 0, longestBy = 0;
    int fallbacks = 0, fallbackItems = 0, fallbackWhole = 0, fallbackOver = 0, worstOver = 0;
    int worstShorter = -1;  ///< the least a fallback saves against the whole types
  };
  std::map<int, Class> classes;
  int invalid = 0, undecided = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (!r.deadEnd && r.hint == 0) continue;  // finishable as it is, and the hint says so
    if (list)
      std::printf("state %zu closet %d fewest %d hint %d whole %d%s%s%s\n", i, states.closet[i],
                  r.fewest, r.hint, r.wholeType, r.fallback ? " fallback" : "",
                  r.hintValid ? "" : " INVALID", r.undecided ? " undecided" : "");
    invalid += r.hintValid ? 0 : 1;
    undecided += r.undecided ? 1 : 0;
    Class& c = classes[std::min(r.fewest, 7)];
    ++c.states;
    const int over = r.hint - r.fewest;
    if (r.fallback) {
      ++c.fallbacks;
      c.fallbackItems += r.hint;
      c.fallbackWhole += r.wholeType;
      c.fallbackOver += over;
      c.worstOver = std::max(c.worstOver, over);
      const int saved = r.wholeType - r.hint;
      c.worstShorter = c.worstShorter < 0 ? saved : std::min(c.worstShorter, saved);
    } else if (over == 0) {
      ++c.exact;
    } else {
      ++c.longer;
      c.longerBy += over;
      c.longestBy = std::max(c.longestBy, over);
    }
  }
  std::printf("dead ends %d of %zu states; hints not valid %d; fewest not settled %d\n",
              std::accumulate(classes.begin(), classes.end(), 0,
                              [](int n, const auto& c) { return n + c.second.states; }),
              rows.size(), invalid, undecided);
  std::printf("%-7s %6s %6s %7s %8s %8s %9s %9s %9s %9s\n", "fewest", "states", "exact", "longer",
              "mean+", "worst+", "fallback", "fb_items", "fb_whole", "fb_over");
  Class all;
  for (const auto& [fewest, c] : classes) {
    char name[8];
    std::snprintf(name, sizeof name, fewest >= 7 ? "%d+" : "%d", fewest);
    std::printf("%-7s %6d %6d %7d %8.2f %8d %9d %9.2f %9.2f %5.2f/%-3d\n", name, c.states, c.exact,
                c.longer, c.longer ? double(c.longerBy) / c.longer : 0.0, c.longestBy, c.fallbacks,
                c.fallbacks ? double(c.fallbackItems) / c.fallbacks : 0.0,
                c.fallbacks ? double(c.fallbackWhole) / c.fallbacks : 0.0,
                c.fallbacks ? double(c.fallbackOver) / c.fallbacks : 0.0, c.worstOver);
    all.states += c.states;
    all.exact += c.exact;
    all.longer += c.longer;
    all.longerBy += c.longerBy;
    all.longestBy = std::max(all.longestBy, c.longestBy);
    all.fallbacks += c.fallbacks;
    all.fallbackItems += c.fallbackItems;
    all.fallbackWhole += c.fallbackWhole;
    all.fallbackOver += c.fallbackOver;
    all.worstOver = std::max(all.worstOver, c.worstOver);
    if (c.worstShorter >= 0)
      all.worstShorter =
          all.worstShorter < 0 ? c.worstShorter : std::min(all.worstShorter, c.worstShorter);
  }
  std::printf("%-7s %6d %6d %7d %8.2f %8d %9d %9.2f %9.2f %5.2f/%-3d\n", "all", all.states,
              all.exact, all.longer, all.longer ? double(all.longerBy) / all.longer : 0.0,
              all.longestBy, all.fallbacks,
              all.fallbacks ? double(all.fallbackItems) / all.fallbacks : 0.0,
              all.fallbacks ? double(all.fallbackWhole) / all.fallbacks : 0.0,
              all.fallbacks ? double(all.fallbackOver) / all.fallbacks : 0.0, all.worstOver);
  std::printf("fallbacks take back %d items where the whole types are %d; the least saved %d\n",
              all.fallbackItems, all.fallbackWhole, all.worstShorter);
  return invalid ? 1 : 0;
}
