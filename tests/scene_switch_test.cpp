#include <gtest/gtest.h>

#include "tests/probe.h"

TEST(SceneSwitch, ReplacesTheSceneButKeepsNodesMarkedToSurvive) {
  EngineFixture f;
  f.engine.setSceneBuilder([](int index, eng::Scene& scene) {
    scene.createNode("scene" + std::to_string(index))->addComponent<Probe>()->label =
        "s" + std::to_string(index);
  });
  f.engine.loadSceneNow(0);
  eng::Node* kept = f.node("kept");
  eng::Node* keptChild = f.node("keptChild", kept);
  keptChild->addComponent<Probe>()->label = "kept";
  f.engine.scene().keepAcrossScenes(keptChild);  // marks its root
  eng::Handle<eng::Node> gone(f.engine.scene().findByName("scene0"));
  f.frames(1);

  f.engine.loadScene(2);
  EXPECT_EQ(f.engine.scene().index(), 0) << "the switch waits for the end of the frame";
  f.frames(1);
  EXPECT_EQ(f.engine.scene().index(), 2);
  EXPECT_FALSE(gone);
  EXPECT_EQ(EngineFixture::count("s0:destroy"), 1);
  EXPECT_EQ(EngineFixture::count("kept:destroy"), 0);
  EXPECT_NE(f.engine.scene().findByName("scene2"), nullptr);
  EXPECT_NE(f.engine.scene().findByName("keptChild"), nullptr);
  f.frames(1);
  EXPECT_EQ(EngineFixture::count("s2:start"), 1);
  EXPECT_EQ(EngineFixture::count("kept:start"), 1) << "kept nodes are not started again";
}
