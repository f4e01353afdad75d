// The hint's search over random mid-level states of every shipped closet: the time of one hint
// as the Hint button asks for it, and the worst of them (the counter `worst_ms`), on one core
// (run it under `taskset -c N`). `whole_types` counts the hints that ran out of placements and
// take back every item of a stuck type.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine/resources.h"
#include "search/closet_search.h"
#include "solver/played_closet.h"
#include "tests/random_closet_states.h"

namespace {

constexpr int kLastCloset = 74;
constexpr int kStatesPerCloset = 40;

struct States {
  std::vector<ClosetState> all;
  int deadEnds = 0;
};

const States& states() {
  static const States s = [] {
    eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
    States made;
    std::mt19937 random(26);
    for (int n = 1; n <= kLastCloset; ++n) {
      const ClosetState start = PlayedCloset(n).state();
      const int items = start.itemsLeft();
      for (int i = 0; i < kStatesPerCloset; ++i) {
        ClosetState state = randomMidLevel(start, random, 1 + static_cast<int>(random() % items));
        if (!solveCloset(state).solved) ++made.deadEnds;
        made.all.push_back(std::move(state));
      }
    }
    return made;
  }();
  return s;
}

void BM_HintFromRandomMidLevelStates(benchmark::State& state) {
  const States& s = states();
  double worst = 0;
  long placements = 0;
  size_t next = 0;
  int wholeTypes = 0;
  for (auto _ : state) {
    const ClosetState& closet = s.all[next++ % s.all.size()];
    const auto start = std::chrono::steady_clock::now();
    SearchOptions options;
    options.placementLimit = kHintPlacementLimit;
    const Hint hint = findHint(closet, options);
    wholeTypes += hint.wholeTypes ? 1 : 0;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, took.count());
    placements += hint.placementsTried;
    if (!hint.found) state.SkipWithError("a state with no hint");
    benchmark::DoNotOptimize(hint);
  }
  state.counters["worst_ms"] = worst;
  state.counters["placements"] =
      benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kAvgIterations);
  state.counters["states"] = static_cast<double>(s.all.size());
  state.counters["dead_ends"] = s.deadEnds;
  state.counters["whole_types"] = wholeTypes;
}
BENCHMARK(BM_HintFromRandomMidLevelStates)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(75 * kStatesPerCloset);

}  // namespace
