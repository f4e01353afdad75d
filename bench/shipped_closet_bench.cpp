// What the shipped closets cost with their look: parsing the largest closet file, and
// instantiating it, which builds (or takes from the cache) the meshes of all its visible parts.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/engine_types.h"
#include "engine/prefab_loader.h"
#include "engine/resources.h"
#include "session/game_types.h"

namespace {

/// The biggest file of content/_Fridges.
std::string largestClosetJson() {
  std::filesystem::path largest;
  for (const auto& entry :
       std::filesystem::directory_iterator(CLOSET_SOURCE_DIR "/content/_Fridges"))
    if (largest.empty() || entry.file_size() > std::filesystem::file_size(largest))
      largest = entry.path();
  std::ifstream in(largest);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_ParseShippedCloset(benchmark::State& state) {
  registerEngineTypes();
  registerGameTypes();
  eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
  const std::string json = largestClosetJson();
  for (auto _ : state) {
    std::string error;
    auto prefab = eng::parsePrefab(json, &error);
    if (!prefab) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(prefab);
  }
  state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_ParseShippedCloset)->Unit(benchmark::kMillisecond);

void BM_InstantiateShippedCloset(benchmark::State& state) {
  registerEngineTypes();
  registerGameTypes();
  eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
  std::string error;
  auto prefab = eng::parsePrefab(largestClosetJson(), &error);
  if (!prefab) {
    state.SkipWithError(error.c_str());
    return;
  }
  eng::Engine engine;
  for (auto _ : state) {
    eng::Node* copy = engine.instantiate(prefab->root());
    engine.destroy(copy);
    engine.step(1 / 60.0f);  // destruction happens at the end of the frame; meshes are rebuilt
  }
}
BENCHMARK(BM_InstantiateShippedCloset)->Unit(benchmark::kMillisecond);

}  // namespace
