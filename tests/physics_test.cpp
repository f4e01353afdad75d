/*
 * Casts one fixed ray, from z -10 towards +z along the axis, at box colliders placed on or beside
 * it. The tests vary the distance limit, the layer mask, the active and enabled states and the
 * box's transform, and check which node is hit.
 */
#include "engine/physics.h"

#include <gtest/gtest.h>

#include "tests/probe.h"

namespace {

struct Fixture : EngineFixture {
  eng::Node* box(const char* name, eng::Vec3 at, int layer = 0) {
    eng::Node* n = node(name);
    n->setPosition(at);
    n->layer = layer;
    n->addComponent<eng::BoxCollider>();
    return n;
  }
  // An unscaled box at the origin has its near face at z -0.5, so the ray meets it after 9.5
  // units.
  eng::Node* hit(float maxDistance = 1000, int mask = eng::Physics::kAllLayers) {
    eng::RaycastHit h;
    return eng::Physics::raycast({{0, 0, -10}, {0, 0, 1}}, h, maxDistance, mask) ? h.node.get()
                                                                                 : nullptr;
  }
};

}  // namespace

TEST(Raycast, NearestHitMaskDistanceAndInactiveColliders) {
  Fixture f;
  eng::Node* far = f.box("far", {0, 0, 5}, 9);
  eng::Node* near = f.box("near", {0, 0, 0}, 0);
  f.box("aside", {3, 0, -5}, 0);
  EXPECT_EQ(f.hit(), near);
  EXPECT_EQ(f.hit(1000, 1 << 9), far) << "the layer mask skips the nearer box";
  EXPECT_EQ(f.hit(9.0f), nullptr) << "the near face is 9.5 away";
  EXPECT_EQ(f.hit(9.6f), near);
  near->setActive(false);
  EXPECT_EQ(f.hit(), far);
  near->setActive(true);
  near->getComponent<eng::BoxCollider>()->setEnabled(false);
  EXPECT_EQ(f.hit(), far);
}

TEST(Raycast, RotatedAndScaledBoxes) {
  Fixture f;
  // A long bar beside the ray: upright it misses, tilted by 45 degrees it lies across the ray.
  eng::Node* n = f.box("bar", {0.6f, 0, 0});
  // Upright, the bar covers x 0.1 to 1.1 and the ray at x 0 passes it. Turning about z leaves its
  // front face at z -0.5, hence the distance 9.5 below.
  n->setLocalScale({1, 4, 1});
  eng::RaycastHit h;
  EXPECT_FALSE(eng::Physics::raycast({{0, 0, -10}, {0, 0, 1}}, h));
  n->setEulerAngles({0, 0, 45});
  EXPECT_TRUE(eng::Physics::raycast({{0, 0, -10}, {0, 0, 1}}, h));
  EXPECT_NEAR(h.distance, 9.5f, 1e-3f);
}
