/*
 * Shrinks and shifts a node so that its content rectangle lies in the part of the screen that is
 * left free. fit() gets that part from freeArea(), picks one scale for both axes, then an offset
 * for each axis, and writes them to the node's local transform. It runs when the component is
 * enabled and again on each fitAll().
 */
#include "engine/ui/free_area_fit.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/ad_service.h"
#include "engine/enabled_components.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"

namespace eng {

const TypeInfo& FreeAreaFit::Type() {
  static const TypeInfo type = describe<FreeAreaFit>("FreeAreaFit")
                                   .field("contentMin", &FreeAreaFit::contentMin)
                                   .field("contentSize", &FreeAreaFit::contentSize)
                                   .field("topReserve", &FreeAreaFit::topReserve)
                                   .field("margin", &FreeAreaFit::margin);
  return type;
}

Rect FreeAreaFit::freeArea() const {
  const Engine& engine = Engine::current();
  const Canvas* canvas = Canvas::rootOf(node());
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const Vec2 screen = engine.screenSize();
  const Rect safe = engine.safeRect();
  // In canvas units about the canvas's centre, where the canvas node sits.
  const Vec2 lo =
      (Vec2(safe.min.x, std::max(safe.min.y, bannerBand().max().y)) - screen * 0.5f) / scale +
      Vec2(margin);
  const Vec2 hi = (safe.max() - screen * 0.5f) / scale - Vec2(margin, margin + topReserve);
  // With no room left the size stops at 0, so the scale taken from it in fit() is never negative.
  return {lo, glm::max(hi - lo, Vec2(0))};
}

void FreeAreaFit::fit() {
  // Guards the division below; the node then keeps the transform it has.
  if (!(contentSize.x > 0 && contentSize.y > 0)) return;
  const Rect area = freeArea();
  const Vec2 room = area.size / contentSize;
  // Content of 200 x 100 in an area of 100 x 100 has room 0.5 and 1, so it is halved.
  const float scale = std::clamp(std::min(room.x, room.y), 0.0f, 1.0f);
  const Vec2 lo = contentMin * scale, hi = (contentMin + contentSize) * scale;
  // The least move inside: nothing when it fits where it is.
  Vec2 offset{0};
  // The scaled content is no longer than the area, so at most one end sticks out on an axis:
  // content from -50 to 50 in an area starting at -30 moves by 20.
  for (int axis = 0; axis < 2; ++axis) {
    if (lo[axis] < area.min[axis]) {
      offset[axis] = area.min[axis] - lo[axis];
    } else if (hi[axis] > area.max()[axis]) {
      offset[axis] = area.max()[axis] - hi[axis];
    }
  }
  Node& n = node();
  const Vec3 old = n.localPosition();
  if (old.x != offset.x || old.y != offset.y) n.setLocalPosition({offset.x, offset.y, old.z});
  if (n.localScale() != Vec3(scale)) n.setLocalScale(Vec3(scale));
}

void FreeAreaFit::fitAll() {
  EnabledComponents<FreeAreaFit>::forEach([](FreeAreaFit* f) { f->fit(); });
}

void FreeAreaFit::onEnable() {
  EnabledComponents<FreeAreaFit>::add(this);
  fit();
}

void FreeAreaFit::onDisable() { EnabledComponents<FreeAreaFit>::remove(this); }

}  // namespace eng
