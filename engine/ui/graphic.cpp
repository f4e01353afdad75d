/*
 * Describes the fields that drawing elements share, so that a derived type can build on this
 * description.
 */
#include "engine/ui/graphic.h"

namespace eng {

const TypeInfo& Graphic::Type() {
  static const TypeInfo type = describe<Graphic>("Graphic")
                                   .field("color", &Graphic::color)
                                   .field("raycastTarget", &Graphic::raycastTarget);
  return type;
}

}  // namespace eng
