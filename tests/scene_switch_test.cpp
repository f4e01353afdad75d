/*
 * Checks how the engine replaces one scene with another: at once, at the end of a frame, or after
 * prepared steps that run one a frame. Each test installs a builder that names a node after the
 * scene's index, so finding "scene2" proves which scene was built. The engine is then stepped
 * frame by frame, and the scene index, the load's progress or the probes' log is compared after
 * each step.
 */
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
  // A handle and not a pointer, because it can still be asked after the node is destroyed, when it
  // reads as false.
  eng::Handle<eng::Node> gone(f.engine.scene().findByName("scene0"));
  // Lets the probes of the first scene start, so that a second start of the kept one would show up
  // in the count below.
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
  // The new scene's probe has its start counted after one more frame, not right after the switch.
  f.frames(1);
  EXPECT_EQ(EngineFixture::count("s2:start"), 1);
  EXPECT_EQ(EngineFixture::count("kept:start"), 1) << "kept nodes are not started again";
}

TEST(SceneSwitch, APreparedSwitchRunsItsStepsOneAFrameWhileItsProgressFollows) {
  EngineFixture f;
  std::vector<int> ran;
  f.engine.setSceneBuilder(
      [](int index, eng::Scene& scene) { scene.createNode("scene" + std::to_string(index)); });
  f.engine.setScenePreloader([&ran](int index) {
    std::vector<std::function<void()>> steps;
    // `index` and `i` are copied because the steps run after this function has returned. For scene
    // 2 they record 20, 21 and 22.
    for (int i = 0; i < 3; ++i)
      steps.push_back([&ran, index, i] { ran.push_back(index * 10 + i); });
    return steps;
  });
  f.engine.loadSceneNow(0);
  const auto load = f.engine.loadSceneAsync(2);
  EXPECT_FLOAT_EQ(load->progress(), 0);
  std::vector<float> progress;
  for (int frame = 0; frame < 3; ++frame) {
    f.frames(1);
    EXPECT_EQ(f.engine.scene().index(), 0) << "frame " << frame;
    progress.push_back(load->progress());
  }
  // No 0, 1 or 2 in the list: the immediate load of scene 0 ran no prepared steps.
  EXPECT_EQ(ran, (std::vector<int>{20, 21, 22}));
  // The steps share the first 0.9 of the progress: one of three gives 0.3, all three 0.9. The rest
  // comes with the switch itself, a frame later.
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  EXPECT_FLOAT_EQ(progress[2], 0.9f);
  EXPECT_FALSE(load->isDone());
  f.frames(1);
  EXPECT_EQ(f.engine.scene().index(), 2);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1);
  EXPECT_NE(f.engine.scene().findByName("scene2"), nullptr);
}

TEST(SceneSwitch, AnImmediateSwitchTakesOverFromAPreparedOne) {
  EngineFixture f;
  f.engine.setSceneBuilder(
      [](int index, eng::Scene& scene) { scene.createNode("scene" + std::to_string(index)); });
  // Five steps and a single frame before the other request, so the prepared switch is still under
  // way when it is overtaken.
  f.engine.setScenePreloader([](int) { return std::vector<std::function<void()>>(5, [] {}); });
  f.engine.loadSceneNow(0);
  const auto load = f.engine.loadSceneAsync(2);
  f.frames(1);
  f.engine.loadScene(1);
  f.frames(1);
  EXPECT_EQ(f.engine.scene().index(), 1);
  EXPECT_TRUE(load->isDone()) << "the prepared switch is over";
  // More frames than the four steps left and their switch would need, so a switch that was still
  // pending would show.
  f.frames(6);
  EXPECT_EQ(f.engine.scene().index(), 1) << "and does not come back";
}

TEST(SceneSwitch, SceneLoadedHooksRunOnceTheNewSceneIsBuilt) {
  EngineFixture f;
  f.engine.setSceneBuilder(
      [](int index, eng::Scene& scene) { scene.createNode("scene" + std::to_string(index)); });
  std::vector<std::string> seen;
  f.engine.addHook(eng::FrameStage::SceneLoaded, [&] {
    // "not built" is the right answer for scene 0, which has no such node. The second entry shows
    // that the hook ran after scene 1 was built, and the lack of a third that it does not run
    // every frame.
    seen.push_back(f.engine.scene().findByName("scene1") ? "built" : "not built");
  });
  f.engine.loadSceneNow(0);
  f.engine.loadScene(1);
  f.frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"not built", "built"}));
}
