#include "engine/rect_transform.h"

namespace eng {

const TypeInfo& RectTransform::Type() {
  static const TypeInfo type = describe<RectTransform>("RectTransform")
                                   .field("anchorMin", &RectTransform::anchorMin)
                                   .field("anchorMax", &RectTransform::anchorMax)
                                   .field("pivot", &RectTransform::pivot)
                                   .field("anchoredPosition", &RectTransform::anchoredPosition)
                                   .field("sizeDelta", &RectTransform::sizeDelta);
  return type;
}

}  // namespace eng
