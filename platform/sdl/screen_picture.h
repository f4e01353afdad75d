#pragma once
// Flat boxes and labels in screen pixels (origin bottom-left), drawn over a rendered frame in the
// order they were added: what the window draws of its own on top of the game (the simulated ad
// network's banner and full-screen ads).

#include <string>
#include <variant>
#include <vector>

#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/ui/text.h"

namespace sdl {

struct ScreenPicture {
  struct Box {
    eng::Rect rect;
    eng::Color color;
    float radius = 0;  ///< of the rounded corners, in pixels (half the height: a pill)
  };
  struct Label {
    std::string text;
    eng::Rect rect;
    float size;  ///< pixels per line
    eng::Color color;
    eng::TextAlignment alignment = eng::TextAlignment::MiddleCenter;
  };

  std::vector<std::variant<Box, Label>> items;

  void box(eng::Rect rect, eng::Color color, float radius = 0) {
    items.emplace_back(Box{rect, color, radius});
  }
  void label(std::string text, eng::Rect rect, float size, eng::Color color,
             eng::TextAlignment alignment = eng::TextAlignment::MiddleCenter) {
    items.emplace_back(Label{std::move(text), rect, size, color, alignment});
  }
  bool empty() const { return items.empty(); }
};

}  // namespace sdl
