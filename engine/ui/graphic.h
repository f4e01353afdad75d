#pragma once
// Base of the UI elements that draw something (Image, Text): a colour, and whether the element
// catches touches. A graphic catches touches inside its RectTransform's rectangle while it is
// active and enabled, `raycastTarget` is set and no canvas group above it lets touches through;
// its colour's alpha does not matter (an invisible backdrop still blocks).

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Graphic : public Component {
 public:
  static const TypeInfo& Type();

  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

}  // namespace eng
