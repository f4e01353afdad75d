// One swipe step's placement search and claim, on a large storage: the budget is 20 us.

#include <benchmark/benchmark.h>

#include <memory>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "game/game_manager.h"

namespace {

void BM_PlaceItemInGrid_3x3Item_10x4x8Storage(benchmark::State& state) {
  eng::Engine engine;
  eng::Scene& scene = engine.scene();
  auto cellRoot = std::make_unique<eng::Node>("unitCollider");
  cellRoot->setActive(false);
  cellRoot->tag = "notPlaceable";
  cellRoot->layer = 9;
  cellRoot->addComponent(std::make_unique<eng::BoxCollider>());
  auto cellModel = std::make_shared<const eng::Prefab>(std::move(cellRoot));

  eng::Node* storageNode = scene.createNode("Storage");
  scene.createNode("Bounds", storageNode);
  scene.createNode("Grid", storageNode);
  scene.createNode("Items", storageNode);
  auto* storage = storageNode->addComponent<Storage>();
  storage->gridCells = {10, 4, 8};
  storage->unitCollider = cellModel;
  storage->totalCapacity = storage->capacity = 320;
  // Taken cells right of and below the hit cell push the item to a farther centre.
  storage->alreadyPlaced = scene.createNode("5,0,4-4,0,2-6,0,3", storageNode);
  storage->colliderCreation();

  eng::Node* basketNode = scene.createNode("Basket");
  scene.createNode("Arrow", basketNode);
  scene.createNode("Item", basketNode);
  auto* basket = basketNode->addComponent<Basket>();
  basket->itemSize = {3, 1, 3};
  basket->itemCount = 1;

  auto* game = scene.createNode("Main Camera")->addComponent<GameManager>();
  game->currentStorage = storage;
  game->Layers = storage->gridRoot();
  game->currentBasket = basket;
  eng::Node* hit = cellAt(*storage->gridRoot(), {4, 0, 4});

  for (auto _ : state) {
    const bool placed = game->placeItemInGrid(hit);
    state.PauseTiming();
    if (!placed) {
      state.SkipWithError("the item did not go in");
      break;
    }
    // Take the item back and return the grid to where it was.
    game->activecollidersofUperLayer();
    game->makingStorageReadyForUndo();
    game->UndoItemInGrid(cellAt(*storage->gridRoot(), storage->itemInfoList[0].points[0]));
    game->makingStorageReadyForPlacing();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlaceItemInGrid_3x3Item_10x4x8Storage);

}  // namespace
