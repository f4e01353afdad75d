#pragma once
// The layout of a UI element inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own rectangle), the anchored position (pivot offset from
// the anchor reference point, in canvas units) and the size delta (size beyond the anchors'
// span). The UI toolkit turns these into the node's transform.

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class RectTransform : public ComponentOf<RectTransform> {
 public:
  static const TypeInfo& Type();

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100};
};

}  // namespace eng
