/*
 * Turns edge insets into a rectangle on the screen and converts insets between units.
 */
#include "engine/safe_area.h"

#include <glm/common.hpp>

namespace eng {

Rect SafeArea::rectIn(Vec2 screen) const {
  const Vec2 min = glm::clamp(Vec2(left, bottom), Vec2(0), screen);
  // Using min as the lower bound prevents negative sizes: on a width of 100, left 80 and right 50
  // give max 80, so width 0.
  const Vec2 max = glm::clamp(screen - Vec2(right, top), min, screen);
  return {min, max - min};
}

SafeArea SafeArea::scaled(Vec2 pixelsPerPoint) const {
  return {top * pixelsPerPoint.y, right * pixelsPerPoint.x, bottom * pixelsPerPoint.y,
          left * pixelsPerPoint.x};
}

}  // namespace eng
