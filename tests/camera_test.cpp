/*
 * Checks how cameras map between world and screen, how rays and pointer events reach colliders,
 * and which camera counts as the main one. Each test builds its nodes in a fresh EngineFixture,
 * tags the camera node "MainCamera" and asks the camera or the engine for results. The click test
 * also feeds scripted pointer frames through the engine and counts what Probe logged.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "tests/probe.h"

TEST(Camera, WorldToScreenToWorldRoundTrip) {
  EngineFixture f;
  eng::Node* n = f.node("cam");
  n->tag = "MainCamera";
  n->setPosition({1, 2, -10});
  n->setEulerAngles({10, 20, 0});
  auto* cam = n->addComponent<eng::Camera>();
  EXPECT_EQ(f.engine.mainCamera(), cam);

  // The way back works because the z of a screen point carries depth along the view axis: a point
  // 7 units ahead gives z = 7.
  for (eng::Vec3 world : {eng::Vec3(0, 0, 0), eng::Vec3(3, -1, 4), eng::Vec3(-2, 5, 20)}) {
    const eng::Vec3 s = cam->worldToScreenPoint(world);
    const eng::Vec3 back = cam->screenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f);
  }
  // The centre of the screen lies on the view axis.
  const eng::Vec3 ahead = n->position() + n->forward() * 7.0f;
  const eng::Vec3 s = cam->worldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 540, 1e-2f);
  EXPECT_NEAR(s.y, 960, 1e-2f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
}

TEST(Camera, ScreenRayHitsWhatIsDrawnThere) {
  EngineFixture f;
  eng::Node* n = f.node("cam");
  n->tag = "MainCamera";
  n->setPosition({0, 0, -10});
  auto* cam = n->addComponent<eng::Camera>();
  eng::Node* box = f.node("box");
  box->setPosition({2, 1, 0});
  // Kept small so that a ray 60 pixels to the side misses the box.
  box->setLocalScale({0.2f, 0.2f, 0.2f});
  box->addComponent<eng::BoxCollider>();
  const eng::Vec3 s = cam->worldToScreenPoint(box->position());
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::raycast(cam->screenPointToRay({s.x, s.y}), hit));
  EXPECT_EQ(hit.node.get(), box);
  EXPECT_FALSE(eng::Physics::raycast(cam->screenPointToRay({s.x + 60, s.y}), hit));
}

TEST(ColliderEvents, PressAndClickOnTheSameCollider) {
  EngineFixture f;
  eng::Node* camNode = f.node("cam");
  camNode->tag = "MainCamera";
  camNode->setPosition({0, 0, -10});
  camNode->addComponent<eng::Camera>();
  eng::Node* box = f.node("box");
  box->addComponent<eng::BoxCollider>();
  box->addComponent<Probe>();

  struct Script : eng::InputSource {
    std::vector<eng::InputFrame> frames;
    size_t next = 0;
    // Hands out one scripted frame per call; when the list is used up, `out` stays as the caller
    // passed it.
    void poll(eng::InputFrame& out) override {
      if (next < frames.size()) out = frames[next++];
    }
  } input;
  using E = eng::InputFrame::PointerEvent;
  const eng::Vec2 centre{540, 960}, aside{100, 100};
  auto press = [](E::Kind k, eng::Vec2 p) {
    eng::InputFrame frame;
    frame.pointer.push_back({k, p});
    return frame;
  };
  // Two presses on the box give two downs, but just the first release is on it, so one click.
  input.frames = {press(E::Down, centre), press(E::Up, centre), press(E::Down, centre),
                  press(E::Up, aside)};
  f.engine.setInputSource(&input);
  f.frames(4);
  EXPECT_EQ(EngineFixture::count("probe:down"), 2);
  EXPECT_EQ(EngineFixture::count("probe:click"), 1) << "released elsewhere is no click";
}

TEST(Camera, TheMainCameraIsTheFirstToJoinTheSceneEvenAfterItWasSwitchedOffAndOn) {
  EngineFixture f;
  eng::Node* first = f.node("first");
  first->tag = "MainCamera";
  auto* a = first->addComponent<eng::Camera>();
  eng::Node* second = f.node("second");
  second->tag = "MainCamera";
  auto* b = second->addComponent<eng::Camera>();
  f.node("plain")->addComponent<eng::Camera>();  // not tagged
  EXPECT_EQ(f.engine.mainCamera(), a);
  a->setEnabled(false);
  EXPECT_EQ(f.engine.mainCamera(), b);
  // Switching `a` back on puts it ahead of `b` again, so the order of joining decides, not the
  // order of enabling.
  a->setEnabled(true);
  EXPECT_EQ(f.engine.mainCamera(), a);
  first->setActive(false);
  EXPECT_EQ(f.engine.mainCamera(), b);
}
