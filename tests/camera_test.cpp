/*
 * Checks how the engine's camera maps between world and screen, how presses reach colliders
 * through it, and which camera counts as the main one. Screen points are in pixels from the bottom
 * left, with the depth along the view axis as z. The fit test sets the screen size before it calls
 * `fitScreen`, then projects points fixed in the world earlier to see where they land. Physics
 * rays, the drawing matrices and `screenToWorldPoint` must agree with that same projection.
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
  // Turned about two axes and moved off the origin, so a mistake in the order of the rotations
  // would show in the round trip.
  n->setEulerAngles({10, 20, 0});
  auto* cam = n->addComponent<eng::Camera>();
  EXPECT_EQ(f.engine.mainCamera(), cam);

  for (eng::Vec3 world : {eng::Vec3(0, 0, 0), eng::Vec3(3, -1, 4), eng::Vec3(-2, 5, 20)}) {
    const eng::Vec3 s = cam->worldToScreenPoint(world);
    const eng::Vec3 back = cam->screenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f);
  }
  // The centre of the screen lies on the view axis.
  const eng::Vec3 ahead = n->position() + n->forward() * 7.0f;
  // The fixture's screen is 1080 x 1920, so its centre is (540, 960). z comes back as 7, the
  // distance walked along the axis.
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
  box->setLocalScale({0.2f, 0.2f, 0.2f});
  box->addComponent<eng::BoxCollider>();
  const eng::Vec3 s = cam->worldToScreenPoint(box->position());
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::raycast(cam->screenPointToRay({s.x, s.y}), hit));
  EXPECT_EQ(hit.node.get(), box);
  // At depth 10 with a focal length of about 1663 pixels, 60 pixels are some 0.36 units, well
  // clear of a box scaled to 0.2.
  EXPECT_FALSE(eng::Physics::raycast(cam->screenPointToRay({s.x + 60, s.y}), hit));
}

TEST(Camera, AScreenFitPutsTheDesignAreaCentredInTheAreaAndDrawsWhereItProjects) {
  EngineFixture f;
  eng::Node* n = f.node("cam");
  n->tag = "MainCamera";
  n->setPosition({0, 0, -10});
  n->setEulerAngles({15, 0, 0});
  auto* cam = n->addComponent<eng::Camera>();
  const eng::Vec2 design{1080, 1920};
  // A `Rect` is its minimum and its size, so this area runs from y 600 to 1500 and its centre is
  // (540, 1050).
  const eng::Rect designArea{{0, 600}, {1080, 900}};
  // Points that the design screen shows on the corners and the middle of its area.
  const eng::Vec2 marks[] = {designArea.min, designArea.max(), designArea.center()};
  std::vector<eng::Vec3> world;
  // Taken before any fit, at depth 12, so these world points record what the plain design screen
  // shows there.
  for (eng::Vec2 m : marks) world.push_back(cam->screenToWorldPoint({m, 12}));

  struct Case {
    const char* what;
    eng::Vec2 screen;
    eng::Rect area;
    float scale;  ///< of the design picture: the area's width or height, whichever is smaller
  } cases[] = {
      {"the design screen and area: nothing moves", design, designArea, 1},
      {"taller: held by the width, centred in the height",
       {1080, 2400},
       {{0, 700}, {1080, 1300}},
       1},
      {"wider: held by the height", {1536, 2048}, {{0, 800}, {1536, 700}}, 700.0f / 900},
      {"a smaller area off centre", {1080, 1920}, {{100, 300}, {540, 900}}, 0.5f},
  };
  // The smaller ratio decides the scale. In the third case the width would allow 1536 / 1080 =
  // 1.42 but the height only 700 / 900 = 0.78; in the last the width gives 540 / 1080 = 0.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.engine.setScreenSize(c.screen);
    cam->fitScreen(design, designArea, c.area);
    const eng::Vec2 lo = eng::Vec2(cam->worldToScreenPoint(world[0]));
    const eng::Vec2 hi = eng::Vec2(cam->worldToScreenPoint(world[1]));
    const eng::Vec2 mid = eng::Vec2(cam->worldToScreenPoint(world[2]));
    EXPECT_NEAR(hi.x - lo.x, designArea.size.x * c.scale, 0.05f);
    EXPECT_NEAR(hi.y - lo.y, designArea.size.y * c.scale, 0.05f);
    EXPECT_NEAR(glm::distance(mid, c.area.center()), 0, 0.05f);
    EXPECT_GE(lo.x, c.area.min.x - 0.05f);
    EXPECT_LE(hi.y, c.area.max().y + 0.05f);
    // Rays and the drawing agree with the projection.
    const eng::Vec3 back = cam->screenToWorldPoint({mid, 12});
    EXPECT_NEAR(glm::distance(back, world[2]), 0, 1e-3f);
    // Repeats by hand what drawing does: divide by w, move -1..1 to 0..1, then multiply by the
    // screen size.
    const eng::Vec4 clip = cam->projectionMatrix() * cam->viewMatrix() * eng::Vec4(world[0], 1);
    const eng::Vec2 drawn = (eng::Vec2(clip) / clip.w + 1.0f) * 0.5f * c.screen;
    EXPECT_NEAR(glm::distance(drawn, lo), 0, 0.05f);
  }
  // A view whose subject fills a band across the design area, centred: kept as it is on the
  // design screen, and on a wider screen grown until the band, not the design area, fills the
  // area's height.
  cam->frameMin = {0, 800};
  cam->frameMax = {1080, 1300};
  f.engine.setScreenSize(design);
  cam->fitScreen(design, designArea, designArea);
  const eng::Vec3 bandTop = cam->screenToWorldPoint({540, 1300, 12});
  EXPECT_NEAR(cam->focalPixels(), 960 / std::tan(glm::radians(30.0f)), 0.05f);
  EXPECT_NEAR(glm::distance(cam->principalPoint(), design * 0.5f), 0, 0.05f);
  f.engine.setScreenSize({1536, 2048});
  cam->fitScreen(design, designArea, {{0, 800}, {1536, 700}});
  // The band is 500 high and grows by 700 / 500 = 1.4. Its upper half, 250, becomes 350, which
  // added to the area's centre at 1150 gives 1500, the area's top.
  EXPECT_NEAR(cam->worldToScreenPoint(bandTop).y, 1150 + 700.0f / 500 * 250, 0.05f)
      << "the band's top edge";
  // Two equal corners mean no frame, so the fits below go by the design area again.
  cam->frameMin = cam->frameMax = eng::Vec2(0);
  f.engine.setScreenSize(design);

  const eng::Vec2 lastMid = cases[3].area.center();
  cam->fitScreen(design, designArea, cases[3].area);
  // This area has no width, so no scale can be derived from it.
  cam->fitScreen(design, {{0, 0}, {0, 100}}, designArea);
  EXPECT_NEAR(glm::distance(eng::Vec2(cam->worldToScreenPoint(world[2])), lastMid), 0, 0.05f)
      << "an empty design area is refused: the last fit stays";
  cam->clearScreenFit();
  EXPECT_NEAR(cam->focalPixels(), 960 / std::tan(glm::radians(30.0f)), 0.05f)
      << "no fit: the field of view spans the screen's height";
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

  // Feeds one prepared frame per poll and leaves `out` untouched once the list has run out. The
  // engine gets a pointer to it, so it must live as long as frames are run.
  struct Script : eng::InputSource {
    std::vector<eng::InputFrame> frames;
    size_t next = 0;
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
  // Two presses on the box, one released there and one in a corner where there is no collider: two
  // downs but a single click.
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
  // The first camera takes over again although the second was enabled for longer. Joining order
  // decides here, unlike the blender's ties, which go to the latest activation.
  a->setEnabled(true);
  EXPECT_EQ(f.engine.mainCamera(), a);
  first->setActive(false);
  EXPECT_EQ(f.engine.mainCamera(), b);
}
