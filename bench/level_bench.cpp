// What closet play costs on the game's own content: the placement search at its worst on the
// largest storage, loading and instantiating the largest closet at level start, and one frame
// of the game scene with that closet open and a storage focused.
//
// "Largest" is found in content/_Fridges when the benchmarks start: the storage with the most
// unit cells, the closet with the most nodes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "game/game_manager.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/game_types.h"
#include "session/level_replay.h"
#include "session/replay_targets.h"
#include "tests/temp_folder.h"

namespace {

const std::filesystem::path kContent = CLOSET_SOURCE_DIR "/content";

void useContent() {
  registerGameTypes();
  eng::Resources::setContentRoot(kContent);
}

int countNodes(const eng::Node& n) {
  int total = 1;
  for (const auto& c : n.children()) total += countNodes(*c);
  return total;
}

int cells(eng::Vec3 grid) { return static_cast<int>(grid.x * grid.y * grid.z); }

std::vector<int> closetNumbers() {
  std::vector<int> out;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "_Fridges"))
    if (entry.path().extension() == ".json") out.push_back(std::stoi(entry.path().stem().string()));
  std::sort(out.begin(), out.end());
  return out;
}

std::string closetPath(int closet) { return "_Fridges/" + std::to_string(closet); }

struct Largest {
  int closet = 0;         ///< the closet with the most nodes
  int storageCloset = 0;  ///< the closet holding the storage with the most cells
  int storage = 0;        ///< that storage's index under the closet's storage list (child 2)
  eng::Vec3 gridCells{0};
};

Largest findLargest() {
  useContent();
  Largest l;
  int mostNodes = 0, mostCells = 0;
  for (int n : closetNumbers()) {
    auto prefab = eng::Resources::Load<eng::Prefab>(closetPath(n));
    if (!prefab) continue;
    if (int nodes = countNodes(prefab->root()); nodes > mostNodes) mostNodes = nodes, l.closet = n;
    const eng::Node* list = prefab->root().child(2);
    for (int i = 0; list && i < list->childCount(); ++i) {
      const Storage* s = list->child(i)->getComponent<Storage>();
      if (s && cells(s->gridCells) > mostCells) {
        mostCells = cells(s->gridCells);
        l.storageCloset = n, l.storage = i, l.gridCells = s->gridCells;
      }
    }
  }
  eng::Resources::clearCache();
  return l;
}

const Largest& largest() {
  static const Largest l = findLargest();
  return l;
}

// ---- placement ----------------------------------------------------------------------------

/// The largest storage with its grid built, an item as big as the whole grid in a basket, and
/// a level controller with that storage focused and that basket selected.
///
/// The walk of the placement search covers itemSize.x columns by itemSize.z rows around the
/// hit cell, and the claim covers the item's cells on every layer it spans, so an item the
/// size of the grid makes both as long as they get. Which hit cell makes the candidate list the
/// longest before the one centre that fits depends on the layer's shape, so every cell of the
/// bottom layer is a case (the argument: column + columns x row).
void BM_PlaceItemInGrid_LargestStorage_WholeGridItem(benchmark::State& state) {
  const Largest& big = largest();
  if (big.closet == 0) return state.SkipWithError("no closet of content/_Fridges loads");
  useContent();
  eng::Engine engine;
  auto prefab = eng::Resources::Load<eng::Prefab>(closetPath(big.storageCloset));
  if (!prefab) return state.SkipWithError("the closet does not load");
  eng::Node* closet = engine.instantiate(prefab->root());
  auto* storage = closet->findPath("2/" + std::to_string(big.storage))->getComponent<Storage>();
  storage->colliderCreation();

  eng::Scene& scene = engine.scene();
  eng::Node* basketNode = scene.createNode("Basket");
  scene.createNode("Arrow", basketNode);
  scene.createNode("Item", basketNode);
  auto* basket = basketNode->addComponent<Basket>();
  basket->itemType = storage->storageType;
  basket->itemSize = eng::IVec3(big.gridCells);
  basket->itemCount = 1;

  auto* game = scene.createNode("Level")->addComponent<GameManager>();
  game->currentStorage = storage;
  game->Layers = storage->gridRoot();
  game->currentBasket = basket;
  const int columns = static_cast<int>(big.gridCells.x);
  const auto at = static_cast<int>(state.range(0));
  eng::Node* hit = cellAt(*storage->gridRoot(), {at % columns, 0, at / columns});
  state.SetLabel("closet " + std::to_string(big.storageCloset) + " storage " +
                 std::to_string(big.storage) + " (" + std::to_string(cells(big.gridCells)) +
                 " cells), hit " + std::to_string(at % columns) + ",0," +
                 std::to_string(at / columns));

  for (auto _ : state) {
    if (!game->placeItemInGrid(hit)) return state.SkipWithError("the item did not go in");
    // Commit, take the item back in undo mode and leave it: the grid and the basket are as
    // they were, so every iteration searches the same empty storage.
    game->activecollidersofUperLayer();
    game->makingStorageReadyForUndo();
    game->UndoItemInGrid(cellAt(*storage->gridRoot(), storage->itemInfoList[0].points[0]));
    game->makingStorageReadyForPlacing();
  }
}
BENCHMARK(BM_PlaceItemInGrid_LargestStorage_WholeGridItem)->DenseRange(0, 5);

// ---- level start --------------------------------------------------------------------------

void BM_LoadAndInstantiateLargestCloset(benchmark::State& state) {
  const Largest& big = largest();
  if (big.closet == 0) return state.SkipWithError("no closet of content/_Fridges loads");
  useContent();
  eng::Engine engine;
  int nodes = 0;
  for (auto _ : state) {
    eng::Resources::clearCache();
    auto prefab = eng::Resources::Load<eng::Prefab>(closetPath(big.closet));
    if (!prefab) return state.SkipWithError("the closet does not load");
    eng::Node* copy = engine.instantiate(prefab->root());
    nodes = countNodes(*copy);
    engine.destroy(copy);
    engine.step(headless::kFrameSeconds);  // destruction happens at the end of the frame
  }
  state.counters["nodes"] = nodes;
  state.SetLabel("closet " + std::to_string(big.closet));
}
BENCHMARK(BM_LoadAndInstantiateLargestCloset)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLargestCloset(benchmark::State& state) {
  const Largest& big = largest();
  if (big.closet == 0) return state.SkipWithError("no closet of content/_Fridges loads");
  useContent();
  eng::Engine engine;
  auto prefab = eng::Resources::Load<eng::Prefab>(closetPath(big.closet));
  if (!prefab) return state.SkipWithError("the closet does not load");
  for (auto _ : state) {
    eng::Node* copy = engine.instantiate(prefab->root());
    engine.destroy(copy);
    engine.step(headless::kFrameSeconds);
  }
  state.counters["nodes"] = countNodes(prefab->root());
  state.SetLabel("closet " + std::to_string(big.closet));
}
BENCHMARK(BM_InstantiateLargestCloset)->Unit(benchmark::kMicrosecond);

// ---- a frame of play ----------------------------------------------------------------------

GameManager* levelController() {
  eng::Camera* cam = eng::Engine::current().mainCamera();
  return cam ? cam->node().getComponent<GameManager>() : nullptr;
}

/// The storage of `closet` with the most cells that a tap focuses.
int biggestFocusableStorage(const GameManager& gm) {
  int best = -1, mostCells = 0;
  const eng::Node* list = gm.storages.get();
  for (int i = 0; list && i < list->childCount(); ++i) {
    const Storage* s = list->child(i)->getComponent<Storage>();
    if (s && s->clickBehaviour == StorageClickBehaviour::moveOut && cells(s->gridCells) > mostCells)
      mostCells = cells(s->gridCells), best = i;
  }
  return best;
}

void BM_GameFrame_LargestClosetStorageFocused(benchmark::State& state) {
  const Largest& big = largest();
  if (big.closet == 0) return state.SkipWithError("no closet of content/_Fridges loads");
  TempFolder data;
  std::string error;
  auto session = headless::boot({data.path(), kContent, big.closet}, {}, &error);
  if (!session) return state.SkipWithError(error.c_str());
  registerLevelTargets();
  eng::Engine& engine = session->engine();
  auto tap = [&](const char* target) {
    std::string why;
    auto p = replay::Targets::resolve(target, &why);
    if (!p) return false;
    session->input().down(*p);
    headless::stepFrames(engine, 1);
    session->input().up();
    headless::stepFrames(engine, 1);
    return true;
  };
  headless::stepFrames(engine, 60);  // the loading scene, then the game scene
  GameManager* gm = levelController();
  if (!gm || !tap("@closet")) return state.SkipWithError("the game scene did not open");
  headless::stepFrames(engine, 90);
  const int storage = biggestFocusableStorage(*gm);
  if (storage < 0 || !tap(("@storage:" + std::to_string(storage)).c_str()))
    return state.SkipWithError("no storage to focus");
  headless::stepFrames(engine, 90);
  if (!gm->detectingPlacement) return state.SkipWithError("the storage did not get the focus");

  for (auto _ : state) engine.step(headless::kFrameSeconds);
  state.SetLabel("closet " + std::to_string(big.closet) + ", storage " + std::to_string(storage) +
                 " focused");
}
BENCHMARK(BM_GameFrame_LargestClosetStorageFocused)->Unit(benchmark::kMicrosecond);

}  // namespace
