#pragma once
// The layout of a UI element inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own rectangle), the anchored position (pivot offset from
// the anchor reference point, in canvas units) and the size delta (size beyond the anchors'
// span). The UI toolkit turns these into the node's transform: the canvas layout pass
// (engine/ui/canvas.h) writes each element's local x and y so that the node sits on its pivot;
// the local z, rotation and scale stay the element's own.
//
// Rectangles are in the element's own space, relative to its pivot, in canvas units. The
// parent's rectangle is its RectTransform's, or the canvas's when the parent is a root canvas;
// an element with neither above it lays out inside an empty rectangle at its parent's origin.

#include <array>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

struct Rect {
  Vec2 min{0};
  Vec2 size{0};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  /// Lower and left edges inside, upper and right edges outside, so neighbours never share a point.
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < max().x && p.y < max().y;
  }
};

class RectTransform final : public ComponentOf<RectTransform> {
 public:
  static const TypeInfo& Type();

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100};

  /// This element's rectangle, from its own fields and every rectangle above it.
  Rect rect() const;
  /// The rectangle inside `parentRect` (given in the parent's space).
  Rect rectIn(const Rect& parentRect) const;
  /// Where the pivot sits in the parent's space: the local x and y the layout gives the node.
  Vec2 pivotIn(const Rect& parentRect) const;
  /// The rectangle `node` offers its children: the canvas's for a root canvas node, its own
  /// for a UI element, an empty one at its origin for anything else.
  static Rect containerRect(const Node& node);

  /// Corners in world space from the node's current transform: bottom left, top left, top
  /// right, bottom right. Up to date after the canvas layout pass of this frame.
  std::array<Vec3, 4> worldCorners() const;
};

}  // namespace eng
