/*
 * Finds unit cells by walking the grid's tree and switches their state. cellAt goes down through
 * layer, row and column by sibling index and cellAddress climbs the same path back, so addresses
 * hold only while siblings keep their order. The two state setters change the active flag and the
 * tag together, which keeps them in step.
 */
#include "closet/grid_cell.h"

#include <algorithm>
#include <string>

#include "engine/node.h"
#include "engine/physics.h"

namespace {

// Of the collider's half height above its centre: inside the top face, never on its edge.
constexpr float kAimBelowTop = 0.9f;

}  // namespace

eng::Node* cellAt(const eng::Node& gridRoot, eng::IVec3 address) {
  // Address (2, 0, 1) is the root's child 0, then that layer's child 1, then that row's child 2.
  eng::Node* layer = gridRoot.child(address.y);
  eng::Node* row = layer ? layer->child(address.z) : nullptr;
  return row ? row->child(address.x) : nullptr;
}

std::optional<eng::IVec3> cellAddress(const eng::Node& cell) {
  const eng::Node* row = cell.parent();
  const eng::Node* layer = row ? row->parent() : nullptr;
  if (!layer || !layer->parent()) return std::nullopt;
  return eng::IVec3{cell.siblingIndex(), layer->siblingIndex(), row->siblingIndex()};
}

eng::Vec3 cellAimPoint(const eng::Node& cell) {
  const auto* box = cell.getComponent<eng::BoxCollider>();
  if (!box) return cell.position();
  // Worked out in the cell's local space: a box of height 1 centred at 0 is aimed at y 0.45, and
  // transformPoint then applies the cell's placement.
  return cell.transformPoint(box->center + eng::Vec3(0, kAimBelowTop * box->size.y / 2, 0));
}

bool holdsCell(const std::vector<eng::IVec3>& cells, eng::IVec3 address) {
  return std::find(cells.begin(), cells.end(), address) != cells.end();
}

void makeFree(eng::Node& cell) {
  cell.setActive(true);
  cell.tag = std::string(cell_tag::kFree);
}

void makeUnsupported(eng::Node& cell) {
  cell.setActive(false);
  cell.tag = std::string(cell_tag::kUnsupported);
}
