/*
 * Computes UI rectangles by recursing up the node tree. containerRect climbs through ancestors
 * with a RectTransform until it meets a root canvas or a node with neither component, and rectIn
 * resolves the anchors on the way back. Nothing is stored, so each call walks the chain again.
 */
#include "engine/rect_transform.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"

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

Rect RectTransform::containerRect(const Node& node) {
  // Tested first, so a root canvas node that also has a RectTransform offers the canvas's
  // rectangle.
  if (const Canvas* canvas = node.getComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return canvas->rect();
  if (const RectTransform* rt = node.getComponent<RectTransform>())
    return rt->rectIn(node.parent() ? containerRect(*node.parent()) : Rect{});
  return {};
}

Rect RectTransform::rect() const { return containerRect(node()); }

Rect RectTransform::rectIn(const Rect& parentRect) const {
  // Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give 180; pivot 0.5 then puts min at
  // -90.
  const Vec2 size = (anchorMax - anchorMin) * parentRect.size + sizeDelta;
  return {-size * pivot, size};
}

Vec2 RectTransform::pivotIn(const Rect& parentRect) const {
  const Vec2 lo = parentRect.min + parentRect.size * anchorMin;
  const Vec2 hi = parentRect.min + parentRect.size * anchorMax;
  return lo + (hi - lo) * pivot + anchoredPosition;
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  const Node& n = node();
  return {n.transformPoint({r.min.x, r.min.y, 0}), n.transformPoint({r.min.x, r.max().y, 0}),
          n.transformPoint({r.max().x, r.max().y, 0}), n.transformPoint({r.max().x, r.min.y, 0})};
}

}  // namespace eng
