#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "engine/enabled_components.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/free_area_fit.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/safe_area_fill.h"

namespace eng {

const TypeInfo& Canvas::Type() {
  static const TypeInfo type = describe<Canvas>("Canvas")
                                   .field("renderMode", &Canvas::renderMode)
                                   .field("planeDistance", &Canvas::planeDistance)
                                   .field("sortOrder", &Canvas::sortOrder)
                                   .field("worldCamera", &Canvas::worldCamera);
  return type;
}

namespace {

Vec2 screenSize() { return Engine::current().screenSize(); }

/// Writes the local x and y of every active UI element under `parent`. A node without a
/// RectTransform (3D content, or a holder that tweens move) keeps its own transform; UI elements
/// under it lay out inside an empty rectangle at its origin, so they move with it. An inactive
/// subtree is laid out once it is active again, before it is next seen or touched.
void layoutChildren(Node& parent, const Rect& parentRect) {
  for (auto& child : parent.children()) {
    if (!child->activeSelf()) continue;
    const RectTransform* rt = child->getComponent<RectTransform>();
    if (!rt) {
      layoutChildren(*child, Rect{});
      continue;
    }
    const Vec2 p = rt->pivotIn(parentRect);
    const Vec3 old = child->localPosition();
    if (old.x != p.x || old.y != p.y) child->setLocalPosition({p.x, p.y, old.z});
    layoutChildren(*child, rt->rectIn(parentRect));
  }
}

}  // namespace

bool Canvas::isRootCanvas() const {
  for (const Node* n = node().parent(); n; n = n->parent())
    if (n->getComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootOf(const Node& node) {
  Canvas* root = nullptr;
  for (const Node* n = &node; n; n = n->parent())
    if (Canvas* c = n->getComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = node().getComponent<CanvasScaler>();
  return scaler ? scaler->scaleFactor(screenSize()) : 1.0f;
}

Rect Canvas::rect() const {
  const Vec2 size = screenSize() / scaleFactor();
  return {-size * 0.5f, size};
}

Camera* Canvas::camera() const {
  if (renderMode != RenderMode::Camera) return nullptr;
  if (Camera* cam = worldCamera.get()) return cam;
  return Engine::current().mainCamera();
}

void Canvas::layout() {
  if (!isRootCanvas()) return;
  Node& n = node();
  const float scale = scaleFactor();
  Vec3 position{screenSize() * 0.5f, 0};
  Quat rotation{1, 0, 0, 0};
  float worldScale = scale;
  if (const Camera* cam = camera()) {
    // The plane covers the screen: its middle under the screen's middle, and one screen pixel
    // at the plane's distance spans distance / focal length world units.
    position = cam->screenToWorldPoint({screenSize() * 0.5f, planeDistance});
    rotation = cam->node().rotation();
    worldScale = scale * planeDistance / cam->focalPixels();
  }
  n.setPosition(position);
  n.setRotation(rotation);
  const Vec3 parentScale = n.parent() ? n.parent()->lossyScale() : Vec3(1);
  n.setLocalScale(Vec3(worldScale) / parentScale);
  layoutChildren(n, rect());
}

void Canvas::onEnable() { EnabledComponents<Canvas>::add(this); }
void Canvas::onDisable() { EnabledComponents<Canvas>::remove(this); }

void Canvas::layoutAll() {
  SafeAreaFill::applyAll();
  FreeAreaFit::fitAll();
  HorizontalLayoutGroup::arrangeAll();
  forEachEnabled([](Canvas* canvas) { canvas->layout(); });
}

Vec2 Canvas::worldToScreen(Vec3 world) const {
  if (const Camera* cam = camera()) return Vec2(cam->worldToScreenPoint(world));
  return Vec2(world);
}

bool Canvas::screenToLocal(const Node& element, Vec2 screen, Vec2& local) const {
  const Mat4& toWorld = element.localToWorld();
  if (std::abs(glm::determinant(toWorld)) < 1e-12f) return false;  // scaled to nothing
  Ray ray{{screen, 0}, {0, 0, 1}};
  const Camera* cam = camera();
  if (cam) ray = cam->screenPointToRay(screen);
  const Mat4 toLocal = glm::inverse(toWorld);
  const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1));
  const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0));
  if (std::abs(d.z) < 1e-9f) return false;  // seen edge-on
  const float t = -o.z / d.z;
  // An overlay ray is a line through the screen; a camera ray starts at the camera.
  if (cam && t < 0) return false;
  local = Vec2(o + d * t);
  return true;
}

Rect screenRect(const RectTransform& element) {
  Canvas* canvas = Canvas::rootOf(element.node());
  if (canvas) canvas->layout();
  const float inf = std::numeric_limits<float>::infinity();
  Vec2 lo{inf}, hi{-inf};
  for (const Vec3& corner : element.worldCorners()) {
    const Vec2 p = canvas ? canvas->worldToScreen(corner) : Vec2(corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

}  // namespace eng
