/*
 * Works out how many pixels one canvas unit takes, as the smaller of the two screen to reference
 * ratios or as a weighted blend of both; without usable sizes the answer is 1.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/log.h"
#include "engine/node.h"

namespace eng {

const TypeInfo& CanvasScaler::Type() {
  static const TypeInfo type = describe<CanvasScaler>("CanvasScaler")
                                   .field("referenceResolution", &CanvasScaler::referenceResolution)
                                   .field("screenMatchMode", &CanvasScaler::screenMatchMode)
                                   .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  return type;
}

float CanvasScaler::scaleFactor(Vec2 screen) const {
  // Written as !(x > 0) so that a NaN size is caught too; past this check both ratios are
  // positive, as log2 needs.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0) ||
      !(screen.x > 0 && screen.y > 0)) {
    if (!reported_) {
      reported_ = true;
      Log::warn("CanvasScaler on \"" + node().name +
                "\": the reference resolution and the screen must be larger than 0; scaling by 1");
    }
    return 1;
  }
  if (screenMatchMode == ScreenMatchMode::Shrink)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  // Ratios 4 and 1 at match 0.5 have logarithms 2 and 0, which mix to 1: the scale is 2, not the
  // average 2.5.
  return std::exp2(glm::mix(logWidth, logHeight, match));
}

}  // namespace eng
