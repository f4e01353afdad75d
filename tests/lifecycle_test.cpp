/*
 * Checks when the engine calls a component's awake, enable, start, update, disable, destroy and
 * focus callbacks. A test builds nodes in its own EngineFixture, puts Probes on them, steps whole
 * frames and then reads the "label:event" lines they logged, either as the full log or as a count
 * of one line. The log is shared by the Probes of a test, so the label is what tells them apart,
 * and the full-log comparisons need it to be empty when a test begins.
 */
#include <gtest/gtest.h>

#include "tests/probe.h"

using Log = std::vector<std::string>;

TEST(Lifecycle, AwakeAtCreationStartOnceBeforeTheFirstUpdate) {
  EngineFixture f;
  Probe* p = f.node("n")->addComponent<Probe>();
  EXPECT_EQ(Probe::log(), (Log{"probe:awake", "probe:enable"}));
  f.frames(2);
  EXPECT_EQ(Probe::log(),
            (Log{"probe:awake", "probe:enable", "probe:start", "probe:update", "probe:update"}));
  (void)p;
}

TEST(Lifecycle, AComponentMadeDuringAnUpdateStartsInTheNextFrame) {
  EngineFixture f;
  Probe* maker = f.node("maker")->addComponent<Probe>();
  maker->label = "maker";
  maker->onUpdate = [&](Probe& self) {
    // The counter is 0 only in the first update, so the second frame makes no further node.
    if (self.counter++ == 0) {
      Probe* made = f.node("made")->addComponent<Probe>();
      made->label = "made";
    }
  };
  f.frames(1);
  // Labels are set after addComponent, so both awakes (the maker's and the new one's) log as
  // "probe".
  EXPECT_EQ(EngineFixture::count("probe:awake"), 2);
  EXPECT_EQ(EngineFixture::count("made:start"), 0);
  EXPECT_EQ(EngineFixture::count("made:update"), 0);
  f.frames(1);
  EXPECT_EQ(EngineFixture::count("made:start"), 1);
  EXPECT_EQ(EngineFixture::count("made:update"), 1);
}

TEST(Lifecycle, NothingRunsOnAnInactiveNode) {
  EngineFixture f;
  eng::Node* parent = f.node("parent");
  parent->setActive(false);
  // The child itself is active; the inactive parent alone holds its awake back.
  Probe* p = f.node("child", parent)->addComponent<Probe>();
  f.frames(3);
  EXPECT_TRUE(Probe::log().empty()) << "not even awake until the node is active";
  parent->setActive(true);
  EXPECT_EQ(Probe::log(), (Log{"probe:awake", "probe:enable"}));
  f.frames(1);
  EXPECT_EQ(EngineFixture::count("probe:update"), 1);
  parent->setActive(false);
  // The disable is logged by setActive itself, before another frame runs.
  EXPECT_EQ(Probe::log().back(), "probe:disable");
  f.frames(2);
  EXPECT_EQ(EngineFixture::count("probe:update"), 1);
  p->setEnabled(true);  // already enabled: nothing happens while the node is inactive
  EXPECT_EQ(EngineFixture::count("probe:enable"), 1);
}

TEST(Lifecycle, DestroyingAndReparentingDuringAnUpdateKeepsTheWalkIntact) {
  EngineFixture f;
  std::vector<Probe*> probes;
  for (int i = 0; i < 5; ++i) {
    Probe* p = f.node(("n" + std::to_string(i)).c_str())->addComponent<Probe>();
    p->label = "p" + std::to_string(i);
    probes.push_back(p);
  }
  eng::Node* n4 = &probes[4]->node();
  eng::Node* n2 = &probes[2]->node();
  probes[1]->onUpdate = [&](Probe& self) {
    if (self.counter++ > 0) return;
    f.engine.destroy(n2);                  // a node later in the walk
    f.engine.destroy(&probes[0]->node());  // one already updated
    n4->setParent(&self.node());           // moved during the walk
  };
  // In the frame of the changes each probe still updates exactly once: p2 although already marked
  // for destruction, p4 neither skipped nor run twice by its move.
  f.frames(1);
  for (const char* who : {"p0", "p1", "p2", "p3", "p4"})
    EXPECT_EQ(EngineFixture::count(std::string(who) + ":update"), 1) << who;
  EXPECT_EQ(EngineFixture::count("p2:destroy"), 1);
  f.frames(1);
  EXPECT_EQ(EngineFixture::count("p2:update"), 1);
  EXPECT_EQ(EngineFixture::count("p4:update"), 2);
  EXPECT_EQ(n4->parent(), &probes[1]->node());
}

TEST(Lifecycle, FocusChangesReachActiveComponents) {
  EngineFixture f;
  f.node("n")->addComponent<Probe>();
  eng::Node* off = f.node("off");
  off->addComponent<Probe>()->label = "off";
  // Switched off after its awake, so only the inactive node can keep the focus change from it.
  off->setActive(false);
  struct FocusOnce : eng::InputSource {
    bool sent = false;
    void poll(eng::InputFrame& frame) override {
      if (!sent) frame.focus = false;
      sent = true;
    }
  } input;
  f.engine.setInputSource(&input);
  f.frames(2);
  EXPECT_EQ(EngineFixture::count("probe:unfocus"), 1);
  EXPECT_EQ(EngineFixture::count("off:unfocus"), 0);
}
