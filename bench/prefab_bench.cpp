// What a closet-sized prefab costs: parsing its JSON (once per closet per run, then cached) and
// instantiating it (every level start). A closet is about a thousand nodes: storages, grid
// layers, rows and unit cells, each cell with a collider.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/engine_types.h"
#include "engine/prefab_loader.h"

namespace {

/// 10 storages x 10 rows x 9 cells plus the grouping nodes: 1,011 nodes, 900 colliders.
std::string closetJson() {
  std::string s = R"({"name": "Closet", "children": [)";
  for (int st = 0; st < 10; ++st) {
    s += std::string(st ? "," : "") + R"({"name": "Storage", "position": [0, )" +
         std::to_string(st) + R"(, 0], "children": [)";
    for (int row = 0; row < 10; ++row) {
      s += std::string(row ? "," : "") + R"({"name": "Row", "children": [)";
      for (int cell = 0; cell < 9; ++cell) {
        s += std::string(cell ? "," : "") + R"({"name": "Cell", "position": [)" +
             std::to_string(cell) + R"(, 0, )" + std::to_string(row) +
             R"(], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})";
      }
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

int countNodes(const eng::Node& n) {
  int total = 1;
  for (auto& c : n.children()) total += countNodes(*c);
  return total;
}

void BM_ParseClosetPrefab(benchmark::State& state) {
  registerEngineTypes();
  const std::string json = closetJson();
  for (auto _ : state) {
    std::string error;
    auto prefab = eng::parsePrefab(json, &error);
    benchmark::DoNotOptimize(prefab);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ParseClosetPrefab)->Unit(benchmark::kMillisecond);

void BM_InstantiateClosetPrefab(benchmark::State& state) {
  registerEngineTypes();
  std::string error;
  auto prefab = eng::parsePrefab(closetJson(), &error);
  if (!prefab) {
    state.SkipWithError(error.c_str());
    return;
  }
  state.counters["nodes"] = countNodes(prefab->root());
  eng::Engine engine;
  for (auto _ : state) {
    eng::Node* copy = engine.instantiate(prefab->root());
    engine.destroy(copy);
    engine.step(1 / 60.0f);  // destruction happens at the end of the frame
  }
}
BENCHMARK(BM_InstantiateClosetPrefab)->Unit(benchmark::kMillisecond);

}  // namespace
