/*
 * Copies a hand-built node tree with `instantiate` and checks where the copy's references lead.
 * References to nodes or components inside the tree must point at their counterparts in the copy,
 * and those to anything else must stay as they are.
 */
#include <gtest/gtest.h>

#include "tests/probe.h"

namespace {

/// A free-standing template tree, as a loaded prefab holds it:
/// root (Probe -> child 1/0, peer -> the probe on 1/0, targets -> [root, outside])
///   0 "a"
///   1 "b"
///     0 "b0" (Probe)
struct Template {
  std::unique_ptr<eng::Node> root = std::make_unique<eng::Node>("root");
  eng::Node* b0 = nullptr;
  Template(eng::Node* outside) {
    root->appendChild(std::make_unique<eng::Node>("a"));
    eng::Node* b = root->appendChild(std::make_unique<eng::Node>("b"));
    b0 = b->appendChild(std::make_unique<eng::Node>("b0"));
    b0->setLocalPosition({0, 2, 0});
    auto* inner = static_cast<Probe*>(b0->addComponent(std::make_unique<Probe>()));
    inner->label = "inner";
    auto* top = static_cast<Probe*>(root->addComponent(std::make_unique<Probe>()));
    top->label = "top";
    top->target = b0;
    top->peer = inner;
    // One list mixes both kinds: the root is to be remapped, `outside` to be kept.
    top->targets = {root.get(), outside};
    top->counter = 7;
  }
};

}  // namespace

TEST(Instantiate, RemapsReferencesInsideThePrefabAndKeepsOthers) {
  EngineFixture f;
  eng::Node* outside = f.node("outside");
  Template t(outside);
  EXPECT_TRUE(Probe::log().empty()) << "a template never runs";

  eng::Node* copy = f.engine.instantiate(*t.root);
  auto* top = copy->getComponent<Probe>();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->counter, 7);
  // Child 1 of the root is "b" and its child 0 is "b0", so the path 1/0 names the copy's own "b0".
  EXPECT_EQ(top->target.get(), copy->findPath("1/0"));
  EXPECT_EQ(top->peer.get(), copy->findPath("1/0")->getComponent<Probe>());
  ASSERT_EQ(top->targets.size(), 2u);
  EXPECT_EQ(top->targets[0].get(), copy);
  EXPECT_EQ(top->targets[1].get(), outside);
  EXPECT_NE(copy->findPath("1/0"), t.b0);
  // Counted before the second copy is made, so 1 means this copy woke once and the template never
  // did.
  EXPECT_EQ(EngineFixture::count("top:awake"), 1);
  EXPECT_EQ(EngineFixture::count("inner:awake"), 1);

  eng::Node* second = f.engine.instantiate(*t.root, outside);
  EXPECT_EQ(second->parent(), outside);
  // Each copy gets its own targets, not those of an earlier copy.
  EXPECT_NE(second->getComponent<Probe>()->target.get(), top->target.get());
}
