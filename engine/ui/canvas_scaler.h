#pragma once
// Scales a canvas with the screen: the layout is made for `referenceResolution`, and on another
// screen the canvas grows or shrinks by the screen's width ratio, its height ratio, or a blend
// of the two (`matchWidthOrHeight` 0 = width, 1 = height, a blend of their logarithms between,
// so that a screen twice as wide and half as high keeps scale 1 at 0.5); or, shrinking, by the
// smaller of the two ratios, so the whole reference layout lies on every screen and the
// screen's extra length, across or down, is added to the canvas. Without a scaler on the canvas
// node one canvas unit is one pixel.

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

enum class ScreenMatchMode { MatchWidthOrHeight, Shrink };

class CanvasScaler final : public ComponentOf<CanvasScaler> {
 public:
  static const TypeInfo& Type();

  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  ///< MatchWidthOrHeight only

  /// Pixels per canvas unit on a screen of `screen` pixels. A reference resolution that is not
  /// positive is reported once and scales by 1.
  float scaleFactor(Vec2 screen) const;

 private:
  mutable bool reported_ = false;
};

}  // namespace eng
