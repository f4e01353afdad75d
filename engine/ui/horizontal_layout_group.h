#pragma once
// Lines its active children up from left to right (the basket bar's cells) and sizes itself to
// hold them, so a scroll view over it knows how far it can scroll. Each child keeps its own
// width; the group sets the children's anchored x from its left edge (children are anchored at
// their left, as the group sets their anchors and pivot x to 0). Runs before every layout pass.

#include "engine/component.h"

namespace eng {

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup> {
 public:
  static const TypeInfo& Type();

  float spacing = 0;
  float paddingLeft = 0;
  float paddingRight = 0;

  void arrange();
  /// Arranges every active group of the scene, deepest first.
  static void arrangeAll();
};

}  // namespace eng
