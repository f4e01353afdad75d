/*
 * Exercises nodes on a live engine: component lookup, handles to destroyed objects, parenting and
 * world transforms, Euler conversion, and child order and paths. Each test that needs nodes builds
 * its own EngineFixture and takes them from it. Destruction is carried out only as frames pass, so
 * the handle tests step one frame between destroying and checking. Transform results are compared
 * within a tolerance by a shared helper, while handles, components and child order are compared
 * exactly.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include "engine/rect_transform.h"
#include "engine/type_info.h"
#include "tests/probe.h"

using eng::Vec3;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

/// A final component that keeps its base's type: only a dynamic_cast tells the two apart.
class Shelf : public eng::ComponentOf<Shelf> {
 public:
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Shelf>("Shelf");
    return type;
  }
};
// Declares no type of its own, so the Type() it inherits describes Shelf. A lookup that compared
// types would take a plain Shelf for a TopShelf.
class TopShelf final : public Shelf {};

/// A final component with a type of its own, found by comparing types.
class Drawer final : public eng::ComponentOf<Drawer, Shelf> {
 public:
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Drawer>("Drawer");
    return type;
  }
};

}  // namespace

TEST(Node, GetComponentFindsTheFirstOfTheTypeWhetherByCompareOrByCast) {
  static_assert(eng::kFoundByType<Drawer> && eng::kFoundByType<eng::RectTransform>);
  // Shelf is left out because it is not final: a search for it must also accept classes derived
  // from it, such as Drawer.
  static_assert(!eng::kFoundByType<TopShelf> && !eng::kFoundByType<Shelf>);
  EngineFixture f;
  eng::Node* plain = f.node("plain");
  plain->addComponent<Probe>();
  plain->addComponent<Shelf>();
  EXPECT_EQ(plain->getComponent<TopShelf>(), nullptr) << "a Shelf is no TopShelf";
  EXPECT_EQ(plain->getComponent<Drawer>(), nullptr);
  eng::Node* both = f.node("both");
  auto* drawer = both->addComponent<Drawer>();
  auto* top = both->addComponent<TopShelf>();
  EXPECT_EQ(both->getComponent<Drawer>(), drawer);
  EXPECT_EQ(both->getComponent<TopShelf>(), top);
  // Both components are Shelves, so the order of adding decides: the Drawer went on first and is
  // returned.
  EXPECT_EQ(both->getComponent<Shelf>(), drawer) << "the first that is a Shelf";
}

TEST(Handle, ReadsAsGoneOnceTheTargetIsDestroyed) {
  EngineFixture f;
  eng::Node* n = f.node("n");
  Probe* p = n->addComponent<Probe>();
  eng::Handle<eng::Node> hn(n);
  eng::Handle<Probe> hp(p);
  f.engine.destroy(n);
  EXPECT_TRUE(hn) << "destruction waits for the end of the frame";
  f.frames(1);
  EXPECT_FALSE(hn);
  // Only the node was passed to destroy; its component goes with it, so this handle empties too.
  EXPECT_FALSE(hp);
  // A new object may reuse the slot; the old handle still reads as gone.
  eng::Node* reused = f.node("again");
  EXPECT_FALSE(hn);
  EXPECT_EQ(eng::Handle<eng::Node>(reused).get(), reused);
}

TEST(Handle, DestroyingOnlyAComponentKeepsTheNode) {
  EngineFixture f;
  eng::Node* n = f.node("n");
  eng::Handle<Probe> p(n->addComponent<Probe>());
  f.engine.destroy(p.get());
  f.frames(1);
  EXPECT_FALSE(p);
  EXPECT_EQ(n->getComponent<Probe>(), nullptr);
  EXPECT_EQ(EngineFixture::count("probe:destroy"), 1);
}

TEST(Transform, SetParentKeepsOrResetsTheWorldTransform) {
  EngineFixture f;
  eng::Node* parent = f.node("parent");
  parent->setPosition({10, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  parent->setLocalScale({2, 2, 2});
  eng::Node* child = f.node("child");
  child->setPosition({1, 2, 3});

  // With true the world position stays at (1, 2, 3) and the local one is recomputed to fit the
  // parent.
  child->setParent(parent, true);
  expectNear(child->position(), {1, 2, 3});
  // The parent's +z points along world +x: the offset (-9, 2, 3) turned back and halved.
  expectNear(child->localPosition(), {-1.5f, 1, -4.5f});

  // With false the local position stays and the world one follows: the parent's +x points along
  // world -z, so a local (1, 0, 0) doubled by the scale lands 2 below the parent's z, at (10, 0,
  // -2).
  eng::Node* other = f.node("other");
  other->setLocalPosition({1, 0, 0});
  other->setParent(parent, false);
  expectNear(other->localPosition(), {1, 0, 0});
  expectNear(other->position(), {10, 0, -2});
}

TEST(Transform, EulerAnglesRoundTripAndReadBackInRange) {
  const Vec3 cases[] = {{0, 0, 0},    {30, 45, 60}, {-30, -45, -60},
                        {350, 10, 0}, {0, 720, 0},  {10, 200, 300}};
  for (Vec3 in : cases) {
    const eng::Quat q = eng::quatFromEuler(in);
    const Vec3 out = eng::eulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
    }
    const eng::Quat back = eng::quatFromEuler(out);
    // The angles may come back as a different triple for the same turn, so rotations are compared
    // instead. A quaternion and its negative are one rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << in.x << "," << in.y << "," << in.z;
  }
  // z, then x, then y: a 90 degree turn about y takes +z to +x.
  EngineFixture f;
  eng::Node* n = f.node("n");
  n->setEulerAngles({0, 90, 0});
  expectNear(n->forward(), {1, 0, 0});
  expectNear(n->eulerAngles(), {0, 90, 0}, 1e-3f);
  n->setEulerAngles({0, -90, 0});
  EXPECT_NEAR(n->eulerAngles().y, 270, 1e-3f);
}

TEST(Transform, WorldPositionFollowsAMovedAncestor) {
  EngineFixture f;
  eng::Node* a = f.node("a");
  eng::Node* b = f.node("b", a);
  eng::Node* c = f.node("c", b);
  c->setLocalPosition({0, 1, 0});
  expectNear(c->position(), {0, 1, 0});
  a->setPosition({5, 0, 0});
  expectNear(c->position(), {5, 1, 0});
  // Scaling b stretches c's offset, 1 * 3 = 3 in y, while a's move still supplies the 5 in x.
  b->setLocalScale({1, 3, 1});
  expectNear(c->position(), {5, 3, 0});
}

TEST(Hierarchy, ChildIndicesAndPaths) {
  EngineFixture f;
  eng::Node* root = f.node("root");
  eng::Node* a = f.node("a", root);
  eng::Node* b = f.node("b", root);
  eng::Node* b0 = f.node("b0", b);
  // Paths are child indices from the starting node: child 1 of root is b, and child 0 of b is b0.
  EXPECT_EQ(root->findPath("1/0"), b0);
  EXPECT_EQ(root->findPath(""), root);
  EXPECT_EQ(root->findPath("2"), nullptr);
  EXPECT_EQ(root->findPath("x"), nullptr);
  // Moving b to the front pushes a from index 0 to 1.
  b->setSiblingIndex(0);
  EXPECT_EQ(root->child(0), b);
  EXPECT_EQ(a->siblingIndex(), 1);
}
