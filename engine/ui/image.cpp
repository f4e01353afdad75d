#include "engine/ui/image.h"

#include <algorithm>

namespace eng {

const TypeInfo& Image::Type() {
  static const TypeInfo type = describe<Image>("Image", &Graphic::Type())
                                   .field("sprite", &Image::sprite)
                                   .field("imageType", &Image::imageType)
                                   .field("fillMethod", &Image::fillMethod)
                                   .field("fillAmount", &Image::fillAmount_);
  return type;
}

namespace {
// Written so that a NaN (a progress of 0 items out of 0) reads as empty.
float clampFill(float amount) { return amount > 0 ? std::min(amount, 1.0f) : 0.0f; }
}  // namespace

// Content writes the member directly, so the read clamps as well as the setter.
float Image::fillAmount() const { return clampFill(fillAmount_); }
void Image::setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

}  // namespace eng
