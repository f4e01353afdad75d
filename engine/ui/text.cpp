/*
 * Describes the UI text component once, on the first call, handing over Graphic's type and the
 * four fields that Text itself adds.
 */
#include "engine/ui/text.h"

namespace eng {

const TypeInfo& Text::Type() {
  static const TypeInfo type = describe<Text>("Text", &Graphic::Type())
                                   .field("text", &Text::text)
                                   .field("fontSize", &Text::fontSize)
                                   .field("alignment", &Text::alignment)
                                   .field("rounded", &Text::rounded);
  return type;
}

}  // namespace eng
