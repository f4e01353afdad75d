#pragma once
// A UI text: a string drawn in the element's rectangle at a font size (canvas units), colour
// and alignment. Measuring and drawing glyphs is the renderer's.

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
};

}  // namespace eng
