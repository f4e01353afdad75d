#pragma once
// A scroll view: `content` slides inside `viewport` (the scroll view's own rectangle unless
// set), sideways while `horizontal` is on and up and down while `vertical` is on. The content
// must be a child of the viewport. The normalised positions, each kept within 0..1 (no
// overscroll, no inertia):
//   horizontal  0 with the content's left edge on the viewport's left edge, 1 with its right
//               edge on the viewport's right edge;
//   vertical    1 with the content's top edge on the viewport's top edge, 0 with its bottom
//               edge on the viewport's bottom edge, so a list starts at its top at 1.
// Content no bigger than the viewport along an axis sits at its left (top) edge and reads 0 (1).
//
// Dragging a press that began on an element inside the scroll view moves the content with the
// finger along the axes that are on; the drag cancels a click on the button that was pressed
// (even with scrolling off). Code may set either position whatever the flags say.
// The viewport also clips: elements of the content outside it can neither be pressed nor seen.

#include "engine/component.h"
#include "engine/rect_transform.h"

namespace eng {

class ScrollRect final : public ComponentOf<ScrollRect> {
 public:
  static const TypeInfo& Type();

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;

  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float value);

  /// The viewport's RectTransform (its own when `viewport` is unset), or null.
  RectTransform* viewportRect() const;
  /// `node` is the viewport of an enabled scroll view on itself or on its parent: what lies
  /// under it is clipped to its rectangle.
  static bool isViewport(const Node& node);

  /// A drag from screen point `from`: later dragTo calls move the content by the finger's
  /// travel since `from` along the axes that are on, within its range.
  void beginDrag(Vec2 from);
  void dragTo(Vec2 screen);

 private:
  /// The content's lower-left corner and how much of it lies beyond the viewport, per axis, in
  /// viewport units.
  struct Span {
    Vec2 contentMin;
    Vec2 hidden;  ///< content size beyond the viewport's; not positive when it fits
    Vec2 viewMin;
  };
  bool span(Span& out) const;
  /// Moves the content's lower-left corner along `axis` (0 x, 1 y) to `value`, within range.
  void moveContentMin(const Span& s, int axis, float value);
  bool viewportPoint(Vec2 screen, Vec2& local) const;

  mutable bool reported_ = false;  ///< a content outside the viewport was reported
  bool dragging_ = false;
  Vec2 dragFrom_{0};      ///< where the drag began, in viewport units
  Vec2 dragStartMin_{0};  ///< the content's lower-left corner then
};

}  // namespace eng
