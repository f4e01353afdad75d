#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"

namespace eng {
namespace {

bool takesTouches(const Node& n) {
  for (auto& c : n.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const Button*>(c.get())) return true;
  }
  return false;
}

/// A group on this node that lets touches through hides the whole subtree from touches.
bool letsTouchesThrough(const Node& n) {
  for (auto& c : n.components())
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        g && g->enabled() && !g->blocksRaycasts)
      return true;
  return false;
}

bool inside(const Canvas& canvas, const Node& n, Vec2 screen) {
  const RectTransform* rt = n.getComponent<RectTransform>();
  Vec2 local;
  return rt && canvas.screenToLocal(n, screen, local) && rt->rect().contains(local);
}

/// Appends the touch targets under the point in drawing order (bottom first).
void collect(const Canvas& canvas, const Node& n, Vec2 screen, std::vector<Node*>& out) {
  if (!n.activeSelf() || letsTouchesThrough(n)) return;
  if (ScrollRect::isViewport(n) && !inside(canvas, n, screen)) return;
  if (takesTouches(n) && inside(canvas, n, screen)) out.push_back(const_cast<Node*>(&n));
  for (auto& child : n.children()) collect(canvas, *child, screen, out);
}

}  // namespace

std::vector<Node*> raycastUiAll(Vec2 screen) {
  // Drawing order of the canvases: camera canvases first, then by sort order, then joining order.
  struct Entry {
    bool overlay;
    int sortOrder;
    const Canvas* canvas;
  };
  std::vector<Entry> canvases;
  Canvas::forEachEnabled([&](const Canvas* canvas) {
    if (canvas->isRootCanvas())
      canvases.push_back({canvas->camera() == nullptr, canvas->sortOrder, canvas});
  });
  std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
    return std::pair(a.overlay, a.sortOrder) < std::pair(b.overlay, b.sortOrder);
  });
  std::vector<Node*> hits;
  for (const Entry& e : canvases) collect(*e.canvas, e.canvas->node(), screen, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Node* raycastUi(Vec2 screen) {
  std::vector<Node*> hits = raycastUiAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace eng
