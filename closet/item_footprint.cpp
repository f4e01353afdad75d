#include "closet/item_footprint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr eng::IVec2 kNone{-1, -1};

/// Grid positions in the order they were reached, each with a value. The search reaches at
/// most (2 S.x - 1) x (2 S.z - 1) cells, so a flat list is all it needs.
template <class V>
class ReachedCells {
 public:
  explicit ReachedCells(size_t most) { entries.reserve(most); }
  bool contains(eng::IVec2 p) const {
    return std::any_of(entries.begin(), entries.end(), [p](const auto& e) { return e.first == p; });
  }
  void add(eng::IVec2 p, V value) { entries.emplace_back(p, value); }
  std::vector<std::pair<eng::IVec2, V>> entries;
};

/// A walker of the search: the cell it stands on in the hit row, and the next cells it will try in
/// the rows above and below, in its column.
struct Node {
  eng::IVec2 current, top, bottom;
};

}  // namespace

std::optional<eng::IVec2> findFootprint(const CellState* layer, eng::IVec2 layerSize,
                                        eng::IVec2 hit, eng::IVec3 itemSize) {
  auto top = [&](eng::IVec2 p) { return p.y + 1 < layerSize.y ? eng::IVec2{p.x, p.y + 1} : kNone; };
  auto down = [](eng::IVec2 p) { return p.y - 1 >= 0 ? eng::IVec2{p.x, p.y - 1} : kNone; };
  auto left = [](eng::IVec2 p) { return p.x - 1 >= 0 ? eng::IVec2{p.x - 1, p.y} : kNone; };
  auto right = [&](eng::IVec2 p) {
    return p.x + 1 < layerSize.x ? eng::IVec2{p.x + 1, p.y} : kNone;
  };
  auto isFreeAt = [&](eng::IVec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < layerSize.x && p.y < layerSize.y &&
           isFree(layer[p.y * layerSize.x + p.x]);
  };

  // The centre window: how far from the hit cell the item's centre may lie. `first` is where
  // the footprint starts relative to its centre. Integer division truncates toward zero, so
  // sizes 1..5 give halves 0, 1, 1, 2, 2 and offsets 0, 0, -1, -1, -2.
  const eng::IVec2 half{itemSize.x / 2, itemSize.z / 2};
  const eng::IVec2 first{(1 - itemSize.x) / 2, (1 - itemSize.z) / 2};

  // Room for as many as the walk can reach, inside the layer, so that neither list grows on
  // the way.
  auto cellsUpTo = [&](int columns, int rows) {
    return static_cast<size_t>(std::clamp(columns, 1, std::max(1, layerSize.x)) *
                               std::clamp(rows, 1, std::max(1, layerSize.y)));
  };
  // Free cells the walk reached; true inside the centre window.
  ReachedCells<bool> reachable(cellsUpTo(2 * itemSize.x - 1, 2 * itemSize.z - 1));
  // The reached cells inside the window, by distance.
  ReachedCells<float> candidates(cellsUpTo(2 * half.x + 1, 2 * half.y + 1));
  auto reach = [&](eng::IVec2 p, bool inWindow, float distance) {
    reachable.add(p, inWindow);
    if (inWindow) candidates.add(p, distance);
  };
  auto walkColumn = [&](Node& walker, int j, bool rightSide) {
    auto touchesNearerColumn = [&](eng::IVec2 p) {
      return j == 0 || reachable.contains(rightSide ? left(p) : right(p));
    };
    for (int i = 1; i < itemSize.z; ++i) {
      const bool inWindow = i <= half.y && j <= half.x;
      const float distance = std::sqrt(static_cast<float>(j * j + i * i));
      if (walker.top != kNone && isFreeAt(walker.top) && reachable.contains(down(walker.top)) &&
          touchesNearerColumn(walker.top)) {
        reach(walker.top, inWindow, distance);
        walker.top = top(walker.top);
      }
      if (walker.bottom != kNone && isFreeAt(walker.bottom) &&
          reachable.contains(top(walker.bottom)) && touchesNearerColumn(walker.bottom)) {
        reach(walker.bottom, inWindow, distance);
        walker.bottom = down(walker.bottom);
      }
    }
  };
  auto step = [&](Node& walker, eng::IVec2 next) {
    walker.current = next;
    if (next == kNone) return;
    walker.top = top(next);
    walker.bottom = down(next);
  };

  Node rightWalker{hit, top(hit), down(hit)};
  Node leftWalker = rightWalker;
  for (int j = 0; j < itemSize.x; ++j) {
    const bool inWindow = j <= half.x;
    if (rightWalker.current != kNone && isFreeAt(rightWalker.current)) {
      reach(rightWalker.current, inWindow, static_cast<float>(j));
      walkColumn(rightWalker, j, true);
      step(rightWalker, right(rightWalker.current));
    }
    if (leftWalker.current != kNone && isFreeAt(leftWalker.current)) {
      if (j > 0) {  // the hit column is the right walker's
        reach(leftWalker.current, inWindow, static_cast<float>(j));
        walkColumn(leftWalker, j, false);
      }
      step(leftWalker, left(leftWalker.current));
    }
  }

  // Nearest first, equals in the order reached: an insertion sort, as there are few of them and
  // a stable sort would want a buffer of its own.
  auto& found = candidates.entries;
  auto nearer = [](const auto& a, const auto& b) { return a.second < b.second; };
  for (auto i = found.begin(); i != found.end(); ++i)
    std::rotate(std::upper_bound(found.begin(), i, *i, nearer), i, i + 1);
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

bool roomForItem(const std::vector<CellState>& cells, eng::IVec3 dims, eng::IVec3 itemSize) {
  if (cells.size() < static_cast<size_t>(dims.x * dims.y * dims.z)) return false;
  for (int y = 0; y + itemSize.y <= dims.y; ++y) {
    const CellState* layer = &cells[cellIndex(dims, {0, y, 0})];
    for (int z = 0; z < dims.z; ++z)
      for (int x = 0; x < dims.x; ++x)
        if (isFree(layer[z * dims.x + x]) &&
            findFootprint(layer, {dims.x, dims.z}, {x, z}, itemSize))
          return true;
  }
  return false;
}

std::vector<eng::IVec3> itemCells(eng::IVec2 start, int hitLayer, eng::IVec3 itemSize, int layers,
                                  std::vector<eng::IVec3>* above) {
  std::vector<eng::IVec3> cells;
  const int topLayer = hitLayer + itemSize.y;
  for (int m = 0; m < itemSize.y; ++m)
    for (int dx = 0; dx < itemSize.x; ++dx)
      for (int dz = 0; dz < itemSize.z; ++dz) {
        const eng::IVec3 at{start.x + dx, hitLayer + m, start.y + dz};
        cells.push_back(at);
        if (above && m == itemSize.y - 1 && topLayer < layers)
          above->push_back({at.x, topLayer, at.z});
      }
  return cells;
}
