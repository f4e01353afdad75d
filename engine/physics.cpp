#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/node.h"

namespace eng {

const TypeInfo& BoxCollider::Type() {
  static const TypeInfo type = describe<BoxCollider>("BoxCollider")
                                   .field("center", &BoxCollider::center)
                                   .field("size", &BoxCollider::size);
  return type;
}

namespace {

/// Distance along a world ray to the collider's box, or a negative number for a miss.
float intersect(const Ray& ray, const BoxCollider& box) {
  const Node& n = box.node();
  const Mat4 toLocal = n.worldToLocal();
  const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1));
  const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0));
  const Vec3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
  float tMin = -std::numeric_limits<float>::infinity(),
        tMax = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return -1;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return -1;
  }
  if (tMax < 0) return -1;
  // The local ray is the world ray mapped linearly, so its parameter is the world distance.
  return tMin >= 0 ? tMin : 0;  // a ray starting inside the box hits at its origin
}

}  // namespace

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  bool found = false;
  float best = maxDistance;
  for (Component* c : Engine::current().scene().components()) {
    auto* box = dynamic_cast<BoxCollider*>(c);
    if (!box || !box->isActiveAndEnabled()) continue;
    if (!(layerMask & (1 << box->node().layer))) continue;
    const float dist = intersect(ray, *box);
    if (dist < 0 || dist > best) continue;
    best = dist;
    found = true;
    hit.node = &box->node();
    hit.collider = box;
    hit.distance = dist;
    hit.point = ray.origin + ray.direction * dist;
  }
  return found;
}

}  // namespace eng
