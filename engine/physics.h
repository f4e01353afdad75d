#pragma once
// Box colliders and ray casts. Only colliders whose node is active in the hierarchy (and that
// are enabled) are hit; the nearest hit wins.

#include <limits>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

/// An oriented box in its node's space: centre and size before the node's transform.
class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  static const TypeInfo& Type();
  Vec3 center{0};
  Vec3 size{1};
};

struct RaycastHit {
  Handle<Node> node;
  Handle<BoxCollider> collider;
  Vec3 point{0};
  float distance = 0;
};

struct Physics {
  static constexpr int kAllLayers = ~0;
  static constexpr int kIgnoreRaycastLayer = 2;  ///< skipped by the default mask
  static constexpr int kDefaultMask = ~(1 << kIgnoreRaycastLayer);

  /// The nearest collider on a layer in `layerMask` within `maxDistance` along the ray.
  static bool raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kDefaultMask);
};

}  // namespace eng
