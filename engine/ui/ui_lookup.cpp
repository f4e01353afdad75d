#include "engine/ui/ui_lookup.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_raycast.h"

namespace eng {
namespace {

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

bool onScreen(Vec2 p) {
  const Vec2 size = Engine::current().screenSize();
  return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

/// The nearest enabled scroll view on `n` or above it.
ScrollRect* scrollAbove(Node* n) {
  for (; n; n = n->parent())
    if (ScrollRect* s = n->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

/// A place to start a drag of `scroll`: a press there goes to the scroll view and to no 3D
/// object, so the drag scrolls and presses nothing else.
bool freeForDrag(const ScrollRect& scroll, Vec2 p) {
  if (!onScreen(p) || scrollAbove(raycastUi(p)) != &scroll) return false;
  const Camera* cam = Engine::current().mainCamera();
  RaycastHit hit;
  return !cam || !Physics::raycast(cam->screenPointToRay(p), hit);
}

/// How far the element must move (screen pixels) to lie wholly inside the view along each axis;
/// an element bigger than the view is centred on it.
Vec2 shiftIntoView(const Rect& element, const Rect& view) {
  Vec2 shift{0};
  for (int axis = 0; axis < 2; ++axis) {
    if (element.size[axis] >= view.size[axis]) {
      shift[axis] = view.center()[axis] - element.center()[axis];
    } else if (element.min[axis] < view.min[axis]) {
      shift[axis] = view.min[axis] - element.min[axis];
    } else if (element.max()[axis] > view.max()[axis]) {
      shift[axis] = view.max()[axis] - element.max()[axis];
    }
  }
  return shift;
}

}  // namespace

std::string controlName(const Node& target) {
  for (const Node* n = &target; n; n = n->parent())
    if (n->getComponent<Button>()) return n->name;
  return target.name;
}

Button* findButton(std::string_view nodeName) {
  // A button on an inactive node is passed over, so a later namesake that is active can still be
  // found.
  for (Component* c : Engine::current().scene().components())
    if (auto* b = dynamic_cast<Button*>(c);
        b && b->node().name == nodeName && b->node().activeInHierarchy())
      return b;
  return nullptr;
}

std::optional<Vec2> touchPoint(const Node& element, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Vec2> {
    if (why) *why = quoted(element.name) + " " + reason;
    return std::nullopt;
  };
  const RectTransform* rt = element.getComponent<RectTransform>();
  if (!rt) return fail("has no RectTransform");
  if (!Canvas::rootOf(element)) return fail("is not on a canvas");
  if (!element.activeInHierarchy()) return fail("is not active");
  if (CanvasGroup::inherited(element).alpha <= 0) return fail("is faded out");
  const Rect r = screenRect(*rt);
  if (!(r.size.x > 0 && r.size.y > 0)) return fail("is scaled to nothing");
  const Vec2 c = r.center();
  if (!onScreen(c))
    return fail("is off the screen (its centre is at " + std::to_string(std::lround(c.x)) + "," +
                std::to_string(std::lround(c.y)) + ")");
  for (Node* n = element.parent(); n; n = n->parent())
    if (const ScrollRect* scroll = scrollAbove(n)) {
      const RectTransform* view = scroll->viewportRect();
      if (view && !screenRect(*view).contains(c))
        return fail("is outside the view of " + quoted(scroll->node().name));
      n = &scroll->node();
    }
  const Node* top = raycastUi(c);
  // A press goes to the topmost target; it is this element's when that lies in the element.
  if (!top) return fail("takes no touch at its centre");
  if (top != &element && !top->isDescendantOf(&element))
    return fail("lies under " + quoted(controlName(*top)));
  return c;
}

std::optional<Vec2> buttonPressPoint(std::string_view nodeName, std::string* why) {
  Button* button = findButton(nodeName);
  if (!button) {
    if (why) *why = "no active button named " + quoted(nodeName);
    return std::nullopt;
  }
  return touchPoint(button->node(), why);
}

std::optional<FingerDrag> dragIntoView(const RectTransform& element, std::string* why,
                                       std::string_view what) {
  if (why) why->clear();
  const std::string named = what.empty() ? quoted(element.node().name) : std::string(what);
  auto fail = [&](std::string reason) -> std::optional<FingerDrag> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const EventSystem* events = EventSystem::current();
  // Longer than the distance at which a press becomes a drag, so that every drag scrolls.
  const float least = static_cast<float>(events ? events->pixelDragThreshold : 10) + 4;
  const Rect rect = screenRect(element);
  for (Node* n = element.node().parent(); n; n = n->parent()) {
    ScrollRect* scroll = n->getComponent<ScrollRect>();
    const RectTransform* viewport =
        scroll && scroll->isActiveAndEnabled() ? scroll->viewportRect() : nullptr;
    if (!viewport) continue;
    const Rect view = screenRect(*viewport);
    Vec2 shift = shiftIntoView(rect, view);
    const bool along[2] = {scroll->horizontal, scroll->vertical};
    for (int axis = 0; axis < 2; ++axis) {
      const bool centreIn =
          rect.center()[axis] >= view.min[axis] && rect.center()[axis] < view.max()[axis];
      // Nearly in (its centre inside and less than a drag's least length out) is in view enough;
      // so is a centre inside along an axis the view does not scroll.
      if (centreIn && (std::abs(shift[axis]) < least || !along[axis])) {
        shift[axis] = 0;
      } else if (!along[axis]) {
        return fail(named + " is outside the view of " + quoted(scroll->node().name) +
                    ", which does not scroll " + (axis == 0 ? "sideways" : "up and down"));
      }
    }
    if (shift == Vec2{0}) continue;
    // One drag moves at most most of the view; the finger starts near the edge it moves away
    // from and stays inside the view.
    FingerDrag drag;
    Vec2 travel{0};
    for (int axis = 0; axis < 2; ++axis) {
      if (shift[axis] == 0) continue;
      const float most = view.size[axis] * 0.8f;
      const float length = std::clamp(std::abs(shift[axis]), least, most);
      travel[axis] = std::copysign(length, shift[axis]);
    }
    static constexpr float kAcross[] = {0.5f, 0.15f, 0.85f, 0.05f, 0.95f, 0.3f, 0.7f};
    for (float across : kAcross) {
      Vec2 from;
      for (int axis = 0; axis < 2; ++axis) {
        const float lo = view.min[axis], size = view.size[axis];
        from[axis] = travel[axis] > 0   ? lo + size * 0.1f
                     : travel[axis] < 0 ? lo + size * 0.9f
                                        : lo + size * across;
      }
      if (freeForDrag(*scroll, from)) {
        drag = {from, from + travel};
        return drag;
      }
    }
    return fail("there is no free place in the view of " + quoted(scroll->node().name) +
                " to start a drag that brings " + named + " into it");
  }
  return std::nullopt;
}

}  // namespace eng
