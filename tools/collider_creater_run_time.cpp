/*
 * Lays out a grid of unit cells in each child storage by dividing the space between two corner
 * markers by the storage's cell counts. build loads the cell prefab, then for each child sets
 * startPos, endPos and gridSize and calls createColliderInStorage, which reads those fields
 * instead of taking them as arguments, so they must be set first. Each storage overwrites the
 * fields of the one before. A run adds a new grid root to a storage and removes nothing that was
 * there.
 */
#include "tools/collider_creater_run_time.h"

#include <string>

#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"

const eng::TypeInfo& ColliderCreaterRunTime::Type() {
  // The handles unitCell, row, layer and layers are not described here, so code that goes through
  // the described fields, as the prefab writer does, does not see them.
  static const eng::TypeInfo type =
      eng::describe<ColliderCreaterRunTime>("ColliderCreaterRunTime")
          .field("gridSize", &ColliderCreaterRunTime::gridSize)
          .field("startPos", &ColliderCreaterRunTime::startPos)
          .field("endPos", &ColliderCreaterRunTime::endPos)
          .field("currStorage", &ColliderCreaterRunTime::currStorage)
          .field("startPosition", &ColliderCreaterRunTime::startPosition)
          .field("endPosition", &ColliderCreaterRunTime::endPosition)
          .field("tempStorageStartScale", &ColliderCreaterRunTime::tempStorageStartScale)
          .field("unitCollider", &ColliderCreaterRunTime::unitCollider)
          .field("startX", &ColliderCreaterRunTime::startX)
          .field("startY", &ColliderCreaterRunTime::startY)
          .field("startZ", &ColliderCreaterRunTime::startZ)
          .field("offsetX", &ColliderCreaterRunTime::offsetX)
          .field("offsetY", &ColliderCreaterRunTime::offsetY)
          .field("offsetZ", &ColliderCreaterRunTime::offsetZ)
          .op("build", &ColliderCreaterRunTime::build);
  return type;
}

void ColliderCreaterRunTime::build() {
  unitCollider = eng::Resources::Load<eng::Prefab>("unitCollider");
  if (!unitCollider) return;  // reported as a content error by Resources
  for (int i = 0; i < node().childCount(); ++i) {
    eng::Node& storage = *node().child(i);
    const Storage* s = storage.getComponent<Storage>();
    eng::Node* bounds = storage.child(0);
    startPos = bounds ? bounds->child(3) : nullptr;
    endPos = bounds ? bounds->child(4) : nullptr;
    // A missing bounds node leaves both markers null and is caught here too; that storage is
    // skipped and the next child still gets its turn.
    if (!s || !startPos || !endPos) {
      eng::Log::error("grid builder: storage \"" + storage.name +
                      "\" needs a Storage and corner markers at child 0 / child 3 and 4");
      continue;
    }
    gridSize = s->gridCells;
    createColliderInStorage(storage);
  }
}

void ColliderCreaterRunTime::createColliderInStorage(eng::Node& storage) {
  currStorage = &storage;
  const int columns = static_cast<int>(gridSize.x);
  const int layerCount = static_cast<int>(gridSize.y);
  const int rows = static_cast<int>(gridSize.z);
  startPosition = startPos->localPosition();
  endPosition = endPos->localPosition();
  // A zero count makes its offset non-finite, but then the loops below make no cell that could use
  // it.
  offsetX = (endPosition.x - startPosition.x) / gridSize.x;
  offsetY = (endPosition.y - startPosition.y) / gridSize.y;
  offsetZ = (endPosition.z - startPosition.z) / gridSize.z;
  // With x markers at 0 and 3 and 3 columns, offsetX is 1 and startX 0.5, so the cells stand at
  // 0.5, 1.5 and 2.5.
  startX = startPosition.x + offsetX / 2;
  startY = startPosition.y;  // cells sit on the bottom marker's height
  startZ = startPosition.z + offsetZ / 2;

  eng::Engine& engine = eng::Engine::current();
  // The grid root is made at unit scale, so that it takes the storage's scale back with it.
  tempStorageStartScale = storage.localScale();
  storage.setLocalScale(eng::Vec3(1));
  eng::Node* root = engine.scene().createNode("Layers");
  root->setActive(false);
  root->setParent(&storage, true);
  // Index 1 leaves the bounds node at child 0, where build looks for it.
  root->setSiblingIndex(1);
  layers = root;
  const std::string& name = storage.name;
  const bool sunk = name.starts_with("4") || name.starts_with("Egg") || name.starts_with("Ice");
  root->setLocalPosition({0, 0, sunk ? -0.5f : 0.0f});

  for (int l = 0; l < layerCount; ++l) {
    layer = engine.scene().createNode("Layer " + std::to_string(l), root);
    // Rows are made from the end marker back: with 3 rows, n = 2 becomes "Row 0" at startZ + 2 *
    // offsetZ and n = 0 becomes "Row 2" at startZ.
    for (int n = rows - 1; n >= 0; --n) {
      row = engine.scene().createNode("Row " + std::to_string(rows - 1 - n), layer.get());
      for (int c = 0; c < columns; ++c) {
        eng::Node* cell = engine.instantiate(unitCollider->root(), row.get());
        cell->setLocalPosition({startX + offsetX * static_cast<float>(c),
                                startY + offsetY * static_cast<float>(l),
                                startZ + offsetZ * static_cast<float>(n)});
        cell->name = std::to_string(c);
        // The model is the game's inactive "notPlaceable" template: layer 0 is made free, as
        // the game's own grid has it, or nothing could ever go into a storage built here.
        if (l > 0) {
          makeUnsupported(*cell);
        } else {
          makeFree(*cell);
        }
        unitCell = cell;
      }
    }
  }
  storage.setLocalScale(tempStorageStartScale);
}
