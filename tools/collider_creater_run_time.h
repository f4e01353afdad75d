#pragma once
// Authoring: builds the unit-cell grid of every storage under this node from two marker points
// of each storage (children 3 and 4 of its bounds node, the corners of its inner space), when the
// component starts or when closet-author runs `build`.
//
// The grid it makes differs from the one the game builds on a first focus: a new grid root
// "Layers" is put at sibling index 1 (inactive; at local z -0.5 for storages whose names begin
// with "4", "Egg" or "Ice"), layers and rows are named "Layer n" and "Row n", cells are spaced
// per axis by the markers and the grid size with layer 0 at the start marker's height, the cell
// model is the resource "unitCollider", and the layers above layer 0 are switched off as
// "notPlaceable". Layer 0 is made free (active, "Untagged") as in the game's own grid: the model
// is the game's inactive template, and left as it is no item could go into the storage. Since
// the game only builds a grid into an empty grid root, a storage prepared this way keeps these
// cells, and closet-solve plays them as the game does.

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Prefab;
}

class ColliderCreaterRunTime : public eng::ComponentOf<ColliderCreaterRunTime> {
 public:
  static const eng::TypeInfo& Type();

  eng::Vec3 gridSize{0};                    ///< columns, layers, rows of the storage being built
  eng::Handle<eng::Node> startPos, endPos;  ///< its inner-space corner markers
  eng::Handle<eng::Node> currStorage;
  eng::Vec3 startPosition{0}, endPosition{0};
  eng::Vec3 tempStorageStartScale{1};
  eng::AssetRef<eng::Prefab> unitCollider;
  float startX = 0, startY = 0, startZ = 0;
  float offsetX = 0, offsetY = 0, offsetZ = 0;
  eng::Handle<eng::Node> unitCell, row, layer, layers;  ///< the nodes made last

  /// Every child of this node is a storage: builds its grid.
  void build();
  void createColliderInStorage(eng::Node& storage);

 protected:
  void start() override { build(); }
};
