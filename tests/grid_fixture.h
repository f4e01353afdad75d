#pragma once
// A storage, baskets and a level controller built in code, for the grid, placement and undo
// tests. Cells print as the state dump writes them: one letter per column, U free, P placed,
// N pre-filled, X not placeable; upper case active, lower case inactive.

#include <memory>
#include <string>
#include <vector>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "feedback/animations.h"
#include "game/game_manager.h"
#include "tests/probe.h"

struct GridFixture : EngineFixture {
  static constexpr int kCellLayer = 9;

  /// The unit cell model: inactive, "notPlaceable", a collider on layer 9.
  static eng::AssetRef<eng::Prefab> makeCellModel() {
    auto model = std::make_unique<eng::Node>("unitCollider");
    model->setActive(false);
    model->tag = "notPlaceable";
    model->layer = kCellLayer;
    model->addComponent(std::make_unique<eng::BoxCollider>());
    return std::make_shared<eng::Prefab>(std::move(model));
  }
  eng::AssetRef<eng::Prefab> cellModel = makeCellModel();
  eng::Node* cameraNode = node("Main Camera");
  GameManager* game = cameraNode->addComponent<GameManager>();
  Animations* animations = [this] {
    game->animations = cameraNode->addComponent<Animations>();
    return game->animations.get();
  }();

  /// A storage node with bounds (0), grid root (1), items container (2) and, when a list is
  /// given, the pre-filled items node (3) named by it. Capacity starts full; the grid is built.
  Storage* storage(eng::Vec3 gridCells, const char* prefilled = nullptr, float offset = 1) {
    eng::Node* n = node("Storage");
    node("Bounds", n);
    node("Grid", n);
    node("Items", n);
    auto* s = n->addComponent<Storage>();
    s->gridCells = gridCells;
    s->offset = offset;
    s->unitCollider = cellModel;
    s->totalCapacity = s->capacity = static_cast<int>(gridCells.x * gridCells.y * gridCells.z);
    if (prefilled) s->alreadyPlaced = node(prefilled, n);
    s->colliderCreation();
    return s;
  }

  /// Focuses `s` as the storage view does.
  Storage* focus(Storage* s) {
    game->currentStorage = s;
    game->Layers = s->gridRoot();
    return s;
  }

  /// A basket of `count` items of `size`, selected. Item i (1-based) sits at local x = i.
  Basket* basket(eng::IVec3 size, int count, StorageType type = StorageType::place) {
    eng::Node* n = node("Basket");
    node("Arrow", n);
    for (int i = 1; i <= count; ++i)
      node(("Item " + std::to_string(i)).c_str(), n)
          ->setLocalPosition({static_cast<float>(i), 0, 0});
    auto* b = n->addComponent<Basket>();
    b->itemSize = size;
    b->itemCount = count;
    b->itemType = type;
    game->currentBasket = b;
    return b;
  }

  eng::Node* cell(eng::IVec3 at) { return cellAt(*game->Layers, at); }
  bool place(eng::IVec3 at) { return game->placeItemInGrid(cell(at)); }
  bool undo(eng::IVec3 at) { return game->UndoItemInGrid(cell(at)); }

  /// The rows of one layer of the focused storage.
  std::vector<std::string> layer(int l) const {
    std::vector<std::string> rows;
    const eng::Node& layerNode = *game->Layers->child(l);
    for (const auto& row : layerNode.children()) {
      std::string text;
      for (const auto& c : row->children()) text += letter(*c);
      rows.push_back(text);
    }
    return rows;
  }

  static char letter(const eng::Node& cell) {
    const char upper = cell.tag == cell_tag::kFree          ? 'U'
                       : cell.tag == cell_tag::kPlaced      ? 'P'
                       : cell.tag == cell_tag::kPrefilled   ? 'N'
                       : cell.tag == cell_tag::kUnsupported ? 'X'
                                                            : '?';
    return cell.activeSelf() ? upper : static_cast<char>(upper - 'A' + 'a');
  }
};

using Rows = std::vector<std::string>;
