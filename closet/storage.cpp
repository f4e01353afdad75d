/*
 * Builds a storage's grid of unit cells, shows and hides it, and runs the chain and ice effects.
 * The first showGrid creates the nodes through colliderCreation, which then gives them their
 * starting states from the grid size and the pre-filled list; later calls reuse those nodes.
 * Separately, breakIce counts clicks down and, at zero, switches the storage's click behaviour to
 * moving out.
 */
#include "closet/storage.h"

#include <cmath>
#include <string>

#include "closet/cell_state.h"
#include "closet/grid_cell.h"
#include "closet/prefilled_cells.h"
#include "closet/storage_sounds.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/media/animator.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/prefab.h"

const eng::TypeInfo& Storage::Type() {
  static const eng::TypeInfo type =
      eng::describe<Storage>("Storage")
          .field("storageType", &Storage::storageType)
          .field("gridCells", &Storage::gridCells, eng::FieldBounds{0, kMaxGridSide})
          .field("capacity", &Storage::capacity)
          .field("totalCapacity", &Storage::totalCapacity)
          .field("storageBounds", &Storage::storageBounds)
          .field("storageCam", &Storage::storageCam)
          .field("unitCollider", &Storage::unitCollider)
          .field("scaleInCloset", &Storage::scaleInCloset)
          .field("offset", &Storage::offset)
          .field("unitCell", &Storage::unitCell)
          .field("row", &Storage::row)
          .field("layer", &Storage::layer)
          .field("clickBehaviour", &Storage::clickBehaviour)
          .field("alreadyPlaced", &Storage::alreadyPlaced)
          .field("chainAnimParent", &Storage::chainAnimParent)
          .field("anims", &Storage::anims)
          .field("timeForChallenge", &Storage::timeForChallenge)
          .field("timerIcon", &Storage::timerIcon)
          .field("storageIce", &Storage::storageIce)
          .field("icePS", &Storage::icePS)
          .field("clicksToBreak", &Storage::clicksToBreak)
          .op("moveOutAnimation", &Storage::moveOutAnimation)
          .op("moveInAnimation", &Storage::moveInAnimation)
          .op("colliderCreation", &Storage::colliderCreation)
          .op("getChainAnimators", &Storage::getChainAnimators)
          .op("playUnlockAnimation", &Storage::playUnlockAnimation)
          .op("breakIce", &Storage::breakIce);
  return type;
}

// The grid root and the items container are found by sibling index, so the storage node's children
// must keep their order. Callers here check for a null grid root.
eng::Node* Storage::gridRoot() const { return node().child(1); }

eng::Node* Storage::itemsContainer() const { return node().child(2); }

void Storage::colliderCreation() {
  eng::Node* grid = gridRoot();
  const eng::Node* cellTemplate = unitCollider ? &unitCollider->root() : nullptr;
  if (!grid || !cellTemplate) {
    eng::Log::error("storage \"" + node().name + "\" " +
                    (grid ? "has no unit cell model" : "has no grid root (child 1)") +
                    "; its grid is not built");
    return;
  }
  eng::Engine& engine = eng::Engine::current();
  eng::Scene& scene = engine.scene();
  // Kept as floats because the centring uses them too: with an offset of 1, 3 columns sit at x -1,
  // 0 and 1, and 2 rows at z 0.5 and -0.5.
  const float columns = gridCells.x, layers = gridCells.y, rows = gridCells.z;
  const float s = offset;
  // The float dimensions are compared with the index, so 2.5 columns build 3.
  for (int l = 0; static_cast<float>(l) < layers; ++l) {
    eng::Node* layerNode = scene.createNode("Layer", grid);
    layer = layerNode;
    for (int r = 0; static_cast<float>(r) < rows; ++r) {
      eng::Node* rowNode = scene.createNode("Row", layerNode);
      row = rowNode;
      for (int c = 0; static_cast<float>(c) < columns; ++c) {
        eng::Node* cell = engine.instantiate(*cellTemplate, rowNode);
        unitCell = cell;
        // Centred on the grid root in x and z; columns along +x, rows along -z (row 0 farthest
        // forward), layers up +y.
        cell->setLocalPosition({s * (static_cast<float>(c) + 0.5f - columns / 2),
                                s * static_cast<float>(l),
                                s * (rows / 2 - 0.5f - static_cast<float>(r))});
        cell->name = std::to_string(c);
      }
    }
  }
  // Runs after the loops because states are written to cells looked up by address, so the nodes
  // must exist first. builtDims has to agree with the loop bounds, or some cells would miss their
  // state.
  writeCells(*grid, builtDims(), builtCells(builtDims(), prefilledCells()));
}

eng::IVec3 Storage::builtDims() const {
  // The float dimensions are compared with the index, so 2.5 columns build 3.
  auto built = [](float n) { return n > 0 ? static_cast<int>(std::ceil(n)) : 0; };
  // Rounding up matches the loops in colliderCreation, and a size of zero or less gives 0, just as
  // those loops then create nothing.
  return {built(gridCells.x), built(gridCells.y), built(gridCells.z)};
}

// Malformed entries are logged and dropped by the parser. Cells outside the grid are logged but
// still returned; builtCells skips them, so other users of this list must check the bounds
// themselves.
std::vector<eng::IVec3> Storage::prefilledCells() const {
  if (!alreadyPlaced) return {};
  const std::string& list = alreadyPlaced->name;
  auto report = [&](const std::string& what) {
    eng::Log::dev("storage \"" + node().name + "\", pre-filled list \"" + list + "\": " + what +
                  "; ignored");
  };
  PrefilledCells parsed = parsePrefilledCells(list);
  for (const std::string& problem : parsed.problems) report(problem);
  const eng::IVec3 dims = builtDims();
  for (eng::IVec3 a : parsed.cells)
    if (a.x < 0 || a.y < 0 || a.z < 0 || a.x >= dims.x || a.y >= dims.y || a.z >= dims.z)
      report("cell " + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z) +
             " is outside the grid");
  return parsed.cells;
}

void Storage::showGrid() {
  eng::Node* grid = gridRoot();
  if (grid) grid->setActive(true);
  // An empty grid root is the sign that nothing has been built yet. Once it has children, showing
  // it again leaves the cells and their states alone.
  if (!grid || grid->childCount() == 0) colliderCreation();  // reports a missing grid root
}

void Storage::hideGrid() {
  // Only the root is switched off, so the cells keep their own tags and active flags for the next
  // showGrid.
  if (eng::Node* grid = gridRoot()) grid->setActive(false);
}

void Storage::getChainAnimators() {
  // Clearing first lets this be called again without listing a chain twice.
  anims.clear();
  if (!chainAnimParent) return;
  for (const auto& chain : chainAnimParent->children())
    anims.emplace_back(chain->getComponent<eng::Animator>());
}

void Storage::playUnlockAnimation() {
  for (const eng::Handle<eng::Animator>& chain : anims)
    if (chain) chain->play("anim");
}

// Needs clicksToBreak to be at least 1 on entry, since the ice gives way only when the count lands
// exactly on 0.
void Storage::breakIce() {
  if (const auto& sound = storageSounds().breakIce) sound();
  const int k = clicksToBreak;
  clicksToBreak = k - 1;
  if (!storageIce) {
    eng::Log::error("storage \"" + node().name + "\" is frozen but has no ice (storageIce)");
  } else {
    // Uses the count from before this click: starting at 3, the weights are 15, 25 and 35, and the
    // third click also hides the ice.
    storageIce->setBlendShapeWeight(0, static_cast<float>(45 - 10 * k));
  }
  if (icePS) icePS->play();
  // Does not depend on the ice node, so a storage without one still opens after its last click.
  if (clicksToBreak == 0) {
    clickBehaviour = StorageClickBehaviour::moveOut;
    if (storageIce) storageIce->node().setActive(false);
  }
}
