#pragma once
// A UI text: a string drawn in the element's rectangle at a font size (canvas units), colour
// and alignment, in the plain face or, for titles and numbers, the rounded one. Measuring and
// drawing glyphs is the renderer's.

#include <string>

#include "engine/ui/graphic.h"

namespace eng {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text final : public ComponentOf<Text, Graphic> {
 public:
  static const TypeInfo& Type();

  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool rounded = false;  ///< the rounded face of titles and numbers, not the plain one
};

}  // namespace eng
