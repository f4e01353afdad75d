/*
 * Scrolls a content element within its viewport by changing its anchored position. span() measures
 * where the content's lower left corner lies and how much longer than the viewport it is; the
 * normalized positions and the drag build on that, and each write goes through moveContentMin(),
 * which keeps the content in range. dragTo() has an effect only after a beginDrag() that
 * succeeded, as it works from the start values stored there.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"

namespace eng {

const TypeInfo& ScrollRect::Type() {
  static const TypeInfo type = describe<ScrollRect>("ScrollRect")
                                   .field("content", &ScrollRect::content)
                                   .field("viewport", &ScrollRect::viewport)
                                   .field("horizontal", &ScrollRect::horizontal)
                                   .field("vertical", &ScrollRect::vertical);
  return type;
}

RectTransform* ScrollRect::viewportRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return node().getComponent<RectTransform>();
}

bool ScrollRect::isViewport(const Node& n) {
  auto viewportOf = [&n](const Node* holder) {
    if (!holder) return false;
    const ScrollRect* s = holder->getComponent<ScrollRect>();
    return s && s->enabled() && s->viewportRect() && &s->viewportRect()->node() == &n;
  };
  return viewportOf(&n) || viewportOf(n.parent());
}

bool ScrollRect::span(Span& out) const {
  const RectTransform* view = viewportRect();
  const RectTransform* c = content.get();
  if (!view || !c) return false;
  // The sums below place the content directly in the viewport's rectangle, which holds only for a
  // direct child.
  if (c->node().parent() != &view->node()) {
    if (reported_) return false;
    reported_ = true;
    Log::warn("ScrollRect on \"" + node().name + "\": its content \"" + c->node().name +
              "\" is not a child of its viewport; it does not scroll");
    return false;
  }
  // Worked out from the layout fields, so that it holds before this frame's layout pass.
  const Rect viewRect = view->rect();
  const Rect own = c->rectIn(viewRect);
  const Vec2 scale{c->node().localScale()};
  // rectIn() is relative to the pivot, so the content's own scale applies to it before the pivot's
  // place is added.
  out.contentMin = c->pivotIn(viewRect) + own.min * scale;
  out.hidden = own.size * scale - viewRect.size;
  out.viewMin = viewRect.min;
  return true;
}

void ScrollRect::moveContentMin(const Span& s, int axis, float value) {
  // With room to scroll the corner ranges over the hidden part; content that fits keeps its
  // left edge on the viewport's left edge, its top edge on the viewport's top edge.
  const float hidden = s.hidden[axis];
  // A view from -50 to 50 with content 60 high has hidden -40, so the bottom goes to -10 and the
  // top to 50.
  const float fits = axis == 0 ? s.viewMin.x : s.viewMin.y - hidden;
  // For a view 100 wide starting at -50 and content 300 wide, hidden is 200 and the left edge may
  // lie from -250 to -50.
  const float lo = hidden > 0 ? s.viewMin[axis] - hidden : fits;
  const float hi = hidden > 0 ? s.viewMin[axis] : fits;
  content->anchoredPosition[axis] += std::clamp(value, lo, hi) - s.contentMin[axis];
}

float ScrollRect::horizontalNormalizedPosition() const {
  Span s;
  if (!span(s) || s.hidden.x <= 0) return 0;
  return std::clamp((s.viewMin.x - s.contentMin.x) / s.hidden.x, 0.0f, 1.0f);
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
  Span s;
  if (!span(s)) return;
  const float v = s.hidden.x > 0 ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  moveContentMin(s, 0, s.viewMin.x - v * s.hidden.x);
}

float ScrollRect::verticalNormalizedPosition() const {
  Span s;
  // Content that fits is held at the top, which is 1 on this axis, while the left end is 0 on the
  // other.
  if (!span(s) || s.hidden.y <= 0) return 1;
  return std::clamp((s.viewMin.y - s.contentMin.y) / s.hidden.y, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
  Span s;
  if (!span(s)) return;
  const float v = s.hidden.y > 0 ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
  moveContentMin(s, 1, s.viewMin.y - v * s.hidden.y);
}

bool ScrollRect::viewportPoint(Vec2 screen, Vec2& local) const {
  const RectTransform* view = viewportRect();
  const Canvas* canvas = view ? Canvas::rootOf(view->node()) : nullptr;
  return canvas && canvas->screenToLocal(view->node(), screen, local);
}

void ScrollRect::beginDrag(Vec2 from) {
  Span s;
  // If either step fails, the moves that follow are ignored until another drag begins.
  dragging_ = span(s) && viewportPoint(from, dragFrom_);
  if (dragging_) dragStartMin_ = s.contentMin;
}

void ScrollRect::dragTo(Vec2 screen) {
  Span s;
  Vec2 at;
  if (!dragging_ || !span(s) || !viewportPoint(screen, at)) return;
  // Measured from the start of the drag, not from the last move: after a pull past the end, the
  // content follows again only once the finger is back in range.
  const Vec2 to = dragStartMin_ + (at - dragFrom_);
  if (horizontal) moveContentMin(s, 0, to.x);
  // The call before changed only x, so the span taken above still holds for y.
  if (vertical) moveContentMin(s, 1, to.y);
}

}  // namespace eng
