#pragma once
// Authoring: `createCells()` fills this node (a level-selection grid) with `totalLevels` copies
// of `cellPrefab`, numbered 1 to totalLevels in the text on each copy's child 0 and named "Lock";
// whatever the node held before goes.

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/object.h"

namespace eng {
class Prefab;
class Text;
}  // namespace eng

class CreateLevelCells : public eng::ComponentOf<CreateLevelCells> {
 public:
  static const eng::TypeInfo& Type();

  eng::AssetRef<eng::Prefab> cellPrefab;  ///< child 0 carries the level number's text
  int totalLevels = 0;
  eng::Handle<eng::Text> levelNumber;  ///< the number's text on the cell made last
  eng::Handle<eng::Node> tempCell;

  void createCells();
};
