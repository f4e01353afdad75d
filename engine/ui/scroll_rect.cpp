#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"

namespace eng {

const TypeInfo& ScrollRect::Type() {
  static const TypeInfo type = describe<ScrollRect>("ScrollRect")
                                   .field("content", &ScrollRect::content)
                                   .field("viewport", &ScrollRect::viewport)
                                   .field("horizontal", &ScrollRect::horizontal);
  return type;
}

RectTransform* ScrollRect::viewportRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return node().getComponent<RectTransform>();
}

bool ScrollRect::span(Span& out) const {
  const RectTransform* view = viewportRect();
  const RectTransform* c = content.get();
  if (!view || !c) return false;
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
  const float scale = c->node().localScale().x;
  out.contentLeft = c->pivotIn(viewRect).x + own.min.x * scale;
  out.hidden = own.size.x * scale - viewRect.size.x;
  out.viewLeft = viewRect.min.x;
  return true;
}

void ScrollRect::moveContentLeftTo(const Span& s, float left) {
  content->anchoredPosition.x += left - s.contentLeft;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Span s;
  if (!span(s) || s.hidden <= 0) return 0;
  return std::clamp((s.viewLeft - s.contentLeft) / s.hidden, 0.0f, 1.0f);
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
  Span s;
  if (!span(s)) return;
  const float v = s.hidden > 0 ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  moveContentLeftTo(s, s.viewLeft - v * std::max(s.hidden, 0.0f));
}

bool ScrollRect::viewportPoint(Vec2 screen, Vec2& local) const {
  const RectTransform* view = viewportRect();
  const Canvas* canvas = view ? Canvas::rootOf(view->node()) : nullptr;
  return canvas && canvas->screenToLocal(view->node(), screen, local);
}

void ScrollRect::beginDrag(Vec2 from) {
  Span s;
  dragging_ = span(s) && viewportPoint(from, dragFrom_);
  if (dragging_) dragStartLeft_ = s.contentLeft;
}

void ScrollRect::dragTo(Vec2 screen) {
  Span s;
  Vec2 at;
  if (!dragging_ || !horizontal || !span(s) || !viewportPoint(screen, at)) return;
  const float left = dragStartLeft_ + (at.x - dragFrom_.x);
  const float hidden = std::max(s.hidden, 0.0f);
  moveContentLeftTo(s, std::clamp(left, s.viewLeft - hidden, s.viewLeft));
}

}  // namespace eng
