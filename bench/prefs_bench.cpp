// What a prefs read and a durable prefs write cost: the game reads flags in frame updates and
// writes on player actions, so a read must be cheap and a write's fsync must stay off the frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs.h"

namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "closet-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    eng::Prefs::open(path_);
  }
  ~BenchFolder() {
    eng::Prefs::close();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

 private:
  std::filesystem::path path_;
};

void BM_PrefsGetInt(benchmark::State& state) {
  BenchFolder folder;
  eng::Prefs::SetInt("IsSoundOn", 1);
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt("IsSoundOn", 1));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetInt(benchmark::State& state) {
  BenchFolder folder;
  int value = 0;
  for (auto _ : state) eng::Prefs::SetInt("Coins", ++value);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
