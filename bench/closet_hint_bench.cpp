// The hint's search over random mid-level states of every closet, the tutorial's included: the
// time of one hint as the Hint button asks for it, on one core (run it under `taskset -c N`),
// counted as the thread's own processor time so that other work on the core does not count.
// Counters: `mean_ms`, `p99_ms` and `worst_ms` over the states; `dead_ends`, the states that can
// no longer be finished as they are; `ran_out`, the hints that ran out of tries and take back
// the shortest run of last placed items they found instead of the fewest (bench/fewest/ measures
// how far those are from the fewest).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "bench/hint_states.h"

namespace {

double threadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_HintFromRandomMidLevelStates(benchmark::State& state) {
  const HintStates& s = hintStates();
  std::vector<double> took;
  long placements = 0;
  int ranOut = 0;
  for (auto _ : state) {
    const ClosetState& closet = s.all[took.size() % s.all.size()];
    const double start = threadMilliseconds();
    SearchOptions options;
    options.placementLimit = kHintPlacementLimit;
    const Hint hint = findHint(closet, options);
    took.push_back(threadMilliseconds() - start);
    ranOut += hint.ranOut ? 1 : 0;
    placements += hint.placementsTried;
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
}
BENCHMARK(BM_HintFromRandomMidLevelStates)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(HintStates::kCount);

}  // namespace
