// The hint's search over random mid-level states of every closet, the tutorial's included, on
// one core (run it under `taskset -c N`), counted as the thread's own processor time so that
// other work on the core does not count. Two ways of asking: from the closet view, with nothing
// preferred, and as a player in the middle of a move asks, with a storage focused and a basket
// selected (those of the last placed item, or a random basket with items left and a storage of
// its type). Counters: `mean_ms`, `p99_ms` and `worst_ms` over the states; `dead_ends`, the
// states that can no longer be finished as they are; `ran_out`, the hints that ran out of tries
// and take back the shortest run of last placed items they found instead of the fewest
// (bench/fewest/ measures how far those are from the fewest); `taken_back`, the items all the
// hints take back.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "bench/hint_states.h"

namespace {

double threadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/// The storage focused and the basket selected in `closet`, as a player would have them.
SearchOptions preferences(const ClosetState& closet, std::mt19937& random) {
  SearchOptions o;
  o.placementLimit = kHintPlacementLimit;
  if (!closet.items.empty() && random() % 2 == 0) {
    const PlacedItem& last = closet.items.back();
    o.storage = closet.storages[last.storage].index;
    o.basket = last.basket;
    return o;
  }
  std::vector<int> left;
  for (int b = 0; b < static_cast<int>(closet.baskets.size()); ++b)
    if (closet.baskets[b].count > 0) left.push_back(b);
  if (left.empty()) return o;
  o.basket = left[random() % left.size()];
  std::vector<int> ofType;
  for (const StorageState& s : closet.storages)
    if (s.type == closet.baskets[o.basket].type) ofType.push_back(s.index);
  if (!ofType.empty()) o.storage = ofType[random() % ofType.size()];
  return o;
}

void timeHints(benchmark::State& state, const std::vector<SearchOptions>& asked) {
  const HintStates& s = hintStates();
  std::vector<double> took;
  long placements = 0, takenBack = 0;
  int ranOut = 0;
  for (auto _ : state) {
    const size_t i = took.size() % s.all.size();
    const double start = threadMilliseconds();
    const Hint hint = findHint(s.all[i], asked[i]);
    took.push_back(threadMilliseconds() - start);
    ranOut += hint.ranOut ? 1 : 0;
    placements += hint.placementsTried;
    takenBack += static_cast<long>(hint.takeBack.size());
    if (!hint.found) state.SkipWithError("a state with no hint");
    benchmark::DoNotOptimize(hint);
  }
  std::sort(took.begin(), took.end());
  state.counters["mean_ms"] = std::accumulate(took.begin(), took.end(), 0.0) / took.size();
  state.counters["p99_ms"] = took[took.size() * 99 / 100];
  state.counters["worst_ms"] = took.back();
  state.counters["placements"] =
      benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kAvgIterations);
  state.counters["states"] = static_cast<double>(s.all.size());
  state.counters["dead_ends"] = s.deadEnds;
  state.counters["ran_out"] = ranOut;
  state.counters["taken_back"] = static_cast<double>(takenBack);
}

void BM_HintFromRandomMidLevelStates(benchmark::State& state) {
  SearchOptions plain;
  plain.placementLimit = kHintPlacementLimit;
  timeHints(state, std::vector<SearchOptions>(hintStates().all.size(), plain));
}
BENCHMARK(BM_HintFromRandomMidLevelStates)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(HintStates::kCount);

void BM_HintWithAStorageFocusedAndABasketSelected(benchmark::State& state) {
  std::mt19937 random(26);
  std::vector<SearchOptions> asked;
  for (const ClosetState& closet : hintStates().all) asked.push_back(preferences(closet, random));
  timeHints(state, asked);
}
BENCHMARK(BM_HintWithAStorageFocusedAndABasketSelected)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(HintStates::kCount);

}  // namespace
