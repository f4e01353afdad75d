// closet-solve over the shipped content: the proof of every closet (what the content check
// runs), and the proof with the 64 random play-throughs of the difficulty figure.

#include <benchmark/benchmark.h>

#include "engine/resources.h"
#include "solver/closet_solver.h"

namespace {

constexpr int kLastCloset = 74;

void solveEvery(benchmark::State& state, int playThroughs) {
  eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
  SolverOptions options;
  options.playThroughs = playThroughs;
  long placements = 0;
  for (auto _ : state) {
    for (int n = 1; n <= kLastCloset; ++n) {
      const ClosetReport r = solveCloset(n, options);
      if (!r.proved) state.SkipWithError(r.problem.c_str());
      placements += r.placementsTried;
    }
  }
  state.counters["placements"] =
      benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kAvgIterations);
}

void BM_ProveEveryCloset(benchmark::State& state) { solveEvery(state, 0); }
BENCHMARK(BM_ProveEveryCloset)->Unit(benchmark::kMillisecond);

void BM_ProveAndRateEveryCloset(benchmark::State& state) { solveEvery(state, 64); }
BENCHMARK(BM_ProveAndRateEveryCloset)->Unit(benchmark::kMillisecond);

}  // namespace
