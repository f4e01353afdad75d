/*
 * Rebuilds the node's children as a numbered set of cells: the existing children are destroyed,
 * then the prefab is instantiated once per level and the number written to each copy's label.
 */
#include "tools/create_level_cells.h"

#include <string>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/ui/text.h"

const eng::TypeInfo& CreateLevelCells::Type() {
  static const eng::TypeInfo type = eng::describe<CreateLevelCells>("CreateLevelCells")
                                        .field("cellPrefab", &CreateLevelCells::cellPrefab)
                                        .field("totalLevels", &CreateLevelCells::totalLevels)
                                        .op("createCells", &CreateLevelCells::createCells);
  return type;
}

void CreateLevelCells::createCells() {
  eng::Engine& engine = eng::Engine::current();
  // Clearing comes before the prefab check, so a run with no `cellPrefab` still removes the old
  // cells.
  for (const auto& child : node().children()) engine.destroy(child.get());
  if (!cellPrefab) return;
  // The model is shared content, so the number goes into each copy rather than the model.
  for (int n = 1; n <= totalLevels; ++n) {
    tempCell = engine.instantiate(cellPrefab->root(), &node());
    tempCell->name = "Lock";
    eng::Node* label = tempCell->child(0);
    // A copy without a child 0, or without a text on it, stays in the grid unnumbered.
    levelNumber = label ? label->getComponent<eng::Text>() : nullptr;
    if (levelNumber) levelNumber->text = std::to_string(n);
  }
}
