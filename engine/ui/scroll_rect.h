#pragma once
// A horizontal scroll view: `content` slides sideways inside `viewport` (the scroll view's own
// rectangle unless set). The content must be a child of the viewport. The normalised position
// is 0 with the content's left edge on the viewport's left edge and 1 with its right edge on
// the viewport's right edge; it is kept within 0..1 (no overscroll, no inertia). Content no
// wider than the viewport sits at its left edge and reads 0.
//
// Dragging a press that began on an element inside the scroll view moves the content with the
// finger while `horizontal` is on; the drag cancels a click on the button that was pressed
// (even with scrolling off). Code may set the position whatever `horizontal` says.
// The viewport also clips touches: elements of the content outside it cannot be pressed.

#include "engine/component.h"
#include "engine/rect_transform.h"

namespace eng {

class ScrollRect : public ComponentOf<ScrollRect> {
 public:
  static const TypeInfo& Type();

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;

  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float value);

  /// The viewport's RectTransform (its own when `viewport` is unset), or null.
  RectTransform* viewportRect() const;

  /// A drag from screen point `from`: later dragTo calls move the content by the finger's
  /// sideways travel since `from` (if horizontal scrolling is on), within its range.
  void beginDrag(Vec2 from);
  void dragTo(Vec2 screen);

 private:
  struct Span {
    float contentLeft;  ///< in viewport units
    float hidden;       ///< content width beyond the viewport's; not positive when it fits
    float viewLeft;
  };
  bool span(Span& out) const;
  void moveContentLeftTo(const Span& s, float left);
  bool viewportPoint(Vec2 screen, Vec2& local) const;

  mutable bool reported_ = false;  ///< a content outside the viewport was reported
  bool dragging_ = false;
  Vec2 dragFrom_{0};         ///< where the drag began, in viewport units
  float dragStartLeft_ = 0;  ///< the content's left edge then
};

}  // namespace eng
