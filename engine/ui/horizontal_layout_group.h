#pragma once
// Lines its active children up from left to right (the basket bar's cells) and sizes itself to
// hold them, so a scroll view over it knows how far it can scroll. Each child keeps its own
// width and pivot; the group anchors the children at its left edge and sets their anchored x.
// Runs before every layout pass.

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

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
