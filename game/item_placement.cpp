// Item placement: the search for room around the hit cell, the claim of the cells, and the
// commit that opens the cells above the last placed item.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "closet/basket.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "feedback/animations.h"
#include "feedback/hud_children.h"
#include "game/level_rules.h"

namespace {

/// Grid positions in the order they were reached, each with a value. The search reaches at
/// most (2 S.x - 1) x (2 S.z - 1) cells, so a flat list is all it needs.
template <class V>
class ReachedCells {
 public:
  bool contains(eng::IVec2 p) const {
    return std::any_of(entries.begin(), entries.end(), [p](const auto& e) { return e.first == p; });
  }
  void add(eng::IVec2 p, V value) { entries.emplace_back(p, value); }
  std::vector<std::pair<eng::IVec2, V>> entries;
};

}  // namespace

eng::IVec2 LevelRules::topIndexFun(eng::IVec2 p) {
  index2D = static_cast<float>(p.y + 1) < size.y ? eng::IVec2{p.x, p.y + 1} : kNoGridPosition;
  return index2D;
}

eng::IVec2 LevelRules::downIndexFun(eng::IVec2 p) {
  index2D = p.y - 1 >= 0 ? eng::IVec2{p.x, p.y - 1} : kNoGridPosition;
  return index2D;
}

eng::IVec2 LevelRules::leftIndexFun(eng::IVec2 p) {
  index2D = p.x - 1 >= 0 ? eng::IVec2{p.x - 1, p.y} : kNoGridPosition;
  return index2D;
}

eng::IVec2 LevelRules::rightIndexFun(eng::IVec2 p) {
  index2D = static_cast<float>(p.x + 1) < size.x ? eng::IVec2{p.x + 1, p.y} : kNoGridPosition;
  return index2D;
}

std::optional<eng::IVec2> LevelRules::findFootprint(const eng::Node& layer, eng::IVec2 hit,
                                                    eng::IVec3 itemSize) {
  // The centre window: how far from the hit cell the item's centre may lie. `first` is where
  // the footprint starts relative to its centre. Integer division truncates toward zero, so
  // sizes 1..5 give halves 0, 1, 1, 2, 2 and offsets 0, 0, -1, -1, -2.
  const eng::IVec2 half{itemSize.x / 2, itemSize.z / 2};
  const eng::IVec2 first{(1 - itemSize.x) / 2, (1 - itemSize.z) / 2};
  auto isFree = [&layer](eng::IVec2 p) {
    const eng::Node* rowNode = layer.child(p.y);
    const eng::Node* cell = rowNode ? rowNode->child(p.x) : nullptr;
    return cell && cell->tag == cell_tag::kFree;
  };

  ReachedCells<bool> reachable;    // free cells the walk reached; true inside the centre window
  ReachedCells<float> candidates;  // the reached cells inside the window, by distance
  auto reach = [&](eng::IVec2 p, bool inWindow, float distance) {
    reachable.add(p, inWindow);
    if (inWindow) candidates.add(p, distance);
  };
  // Walks a column up and down from the hit row. A cell counts only when the cell before it in
  // its column was reached and so was its neighbour in the column nearer the hit cell; the
  // first failure ends that direction for good.
  auto walkColumn = [&](Node& walker, int j, bool rightSide) {
    auto touchesNearerColumn = [&](eng::IVec2 p) {
      if (j == 0) return true;
      return reachable.contains(rightSide ? leftIndexFun(p) : rightIndexFun(p));
    };
    for (int i = 1; i < itemSize.z; ++i) {
      const bool inWindow = i <= half.y && j <= half.x;
      const float distance = std::sqrt(static_cast<float>(j * j + i * i));
      if (walker.top != kNoGridPosition && isFree(walker.top) &&
          reachable.contains(downIndexFun(walker.top)) && touchesNearerColumn(walker.top)) {
        reach(walker.top, inWindow, distance);
        walker.top = topIndexFun(walker.top);
      }
      if (walker.bottom != kNoGridPosition && isFree(walker.bottom) &&
          reachable.contains(topIndexFun(walker.bottom)) && touchesNearerColumn(walker.bottom)) {
        reach(walker.bottom, inWindow, distance);
        walker.bottom = downIndexFun(walker.bottom);
      }
    }
  };
  auto step = [&](Node& walker, eng::IVec2 next) {
    walker.current = next;
    if (next == kNoGridPosition) return;
    walker.top = topIndexFun(next);
    walker.bottom = downIndexFun(next);
  };

  Node right(hit, topIndexFun(hit), downIndexFun(hit));
  Node left(hit, topIndexFun(hit), downIndexFun(hit));
  // Each side stops for good at the first taken cell of the hit row.
  for (int j = 0; j < itemSize.x; ++j) {
    const bool inWindow = j <= half.x;
    if (right.current != kNoGridPosition && isFree(right.current)) {
      reach(right.current, inWindow, static_cast<float>(j));
      walkColumn(right, j, true);
      step(right, rightIndexFun(right.current));
    }
    if (left.current != kNoGridPosition && isFree(left.current)) {
      if (j > 0) {  // the hit column is the right walker's
        reach(left.current, inWindow, static_cast<float>(j));
        walkColumn(left, j, false);
      }
      step(left, leftIndexFun(left.current));
    }
  }

  // Nearest centre first; the walk's order breaks ties (right before left, up before down).
  std::stable_sort(candidates.entries.begin(), candidates.entries.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [centre, distance] : candidates.entries) {
    const eng::IVec2 start = centre + first;
    bool fits = true;
    for (int dx = 0; fits && dx < itemSize.x; ++dx)
      for (int dz = 0; fits && dz < itemSize.z; ++dz)
        fits = reachable.contains(start + eng::IVec2{dx, dz});
    if (fits) return start;
  }
  return std::nullopt;
}

void LevelRules::commitIfMovedOn(eng::IVec3 hit) {
  // While the finger stays on the item just placed nothing happens; the first move onto
  // another cell opens the cells above that item.
  if (listA.empty() || holdsCell(listA, hit)) return;
  lastScreenPoint = eng::Input::pointer().position;
  activecollidersofUperLayer();
}

bool LevelRules::refusePlacement(eng::IVec3 hit) {
  commitIfMovedOn(hit);
  return false;
}

bool LevelRules::placeItemInGrid(eng::Node* hit) {
  Storage* storage = currentStorage.get();
  Basket* basket = currentBasket.get();
  const std::optional<eng::IVec3> address = hit ? cellAddress(*hit) : std::nullopt;
  if (!storage || !basket || basket->itemCount < 1 || !address) return false;
  eng::Node* items = storage->itemsContainer();
  if (!items) {
    eng::Log::error("storage \"" + storage->node().name + "\" has no items container (child 2)");
    return false;
  }
  eng::Node& rowNode = *hit->parent();
  eng::Node& layerNode = *rowNode.parent();
  eng::Node& grid = *layerNode.parent();
  const eng::IVec3 itemSize = basket->itemSize;
  const int hitLayer = address->y;

  // An occupied or pre-filled hit cell, or too few layers left above it for a tall item.
  if (hit->tag != cell_tag::kFree || grid.childCount() < hitLayer + itemSize.y)
    return refusePlacement(*address);
  size = {static_cast<float>(rowNode.childCount()), static_cast<float>(layerNode.childCount())};
  const std::optional<eng::IVec2> start =
      findFootprint(layerNode, {address->x, address->z}, itemSize);
  if (!start) return refusePlacement(*address);
  eng::Node* item = basket->GetLastItemFromBasket();
  if (!item) {
    eng::Log::error("basket \"" + basket->node().name + "\" counts " +
                    std::to_string(basket->itemCount) + " items but has no item node for the top");
    return refusePlacement(*address);
  }

  commitIfMovedOn(*address);
  // Every layer the item spans; the cells above the bottom layer are claimed whatever their
  // state, since a cell is only ever opened above an occupied or pre-filled one.
  const int topLayer = hitLayer + itemSize.y;
  for (int m = 0; m < itemSize.y; ++m) {
    for (int dx = 0; dx < itemSize.x; ++dx) {
      for (int dz = 0; dz < itemSize.z; ++dz) {
        const eng::IVec3 at{start->x + dx, hitLayer + m, start->y + dz};
        eng::Node* cell = cellAt(grid, at);
        if (!cell) continue;
        cell->tag = std::string(cell_tag::kPlaced);
        cell->setActive(true);
        listA.push_back(at);
        if (m == itemSize.y - 1 && topLayer < grid.childCount())
          listB.push_back({at.x, topLayer, at.z});
      }
    }
  }

  // The middle of the footprint, at the height of its bottom layer.
  const eng::Vec3 p1 = cellAt(grid, {start->x, hitLayer, start->y})->localPosition();
  const eng::Vec3 p2 =
      cellAt(grid, {start->x + itemSize.x - 1, hitLayer, start->y + itemSize.z - 1})
          ->localPosition();
  const eng::Vec3 target{(p1.x + p2.x) / 2, p1.y, (p1.z + p2.z) / 2};

  item->setParent(items, true);
  storage->itemInfoList.emplace_back(item, listA, basket);
  Animations* a = animations.get();
  if (a) a->PlaceItem(item, target, basket->itemType);

  if (storage->capacity == storage->totalCapacity && a && playsFreely())
    a->showUndoBtn(hudChild(hud_child::kUndoButton));
  storage->capacity -= static_cast<int>(listA.size());
  if (storage->capacity == 0 && a) a->ShowAnimatedText(TextType::Appreciate);
  return true;
}

void LevelRules::activecollidersofUperLayer() {
  if (eng::Node* grid = Layers.get()) {
    for (eng::IVec3 at : listB)
      if (eng::Node* cell = cellAt(*grid, at)) makeFree(*cell);
  }
  listA.clear();
  listB.clear();
}
