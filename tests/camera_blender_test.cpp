/*
 * Runs the camera blender frame by frame and compares the main camera's pose and lens with values
 * worked out by hand. The tests place virtual cameras, let one frame settle on the first, then
 * change priorities or switch cameras off to force a new choice. The frame that notices the change
 * still shows the old pose, so a blend is advanced with `1 + n` frames to be n frames in. Time
 * runs at 60 frames a second, which turns blend seconds into frame counts.
 */
#include "engine/camera_blender.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/virtual_camera.h"
#include "tests/probe.h"

namespace {

// A main camera with a blender on it. The members are initialised in the order they are declared,
// so `mainNode` has to stay first: the other two are added to it.
struct Rig : EngineFixture {
  eng::Node* mainNode = node("Main Camera");
  eng::Camera* camera = mainNode->addComponent<eng::Camera>();
  eng::CameraBlender* blender = mainNode->addComponent<eng::CameraBlender>();

  Rig() { mainNode->tag = "MainCamera"; }

  // Makes an active virtual camera, so the order of calls is the order of activation that settles
  // ties. The returned pointer lets a test change the priority or lens later.
  eng::VirtualCamera* vcam(const char* name, int priority, eng::Vec3 position, float yaw = 0,
                           float fov = 60) {
    eng::Node* n = node(name);
    n->setPosition(position);
    n->setEulerAngles({0, yaw, 0});
    auto* v = n->addComponent<eng::VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fov;
    return v;
  }
  eng::Vec3 position() const { return mainNode->position(); }
  float yaw() const { return mainNode->eulerAngles().y; }
};

// The expected easing curve, written out separately from the blender. It starts and ends flat and
// passes through 0.5 at the halfway point, so midpoint checks can use plain averages.
float smoothstep(float t) { return t * t * (3 - 2 * t); }

}  // namespace

TEST(CameraBlender, HighestEnabledPriorityIsLiveAndTiesGoToTheMostRecentlyActivated) {
  enum Change { None, DisableB, DeactivateBParent, ReactivateA, DestroyB };
  struct Case {
    const char* what;
    int a, b, c;  // priorities; activated in the order a, b, c
    Change change;
    const char* live;
  } cases[] = {
      {"highest priority wins", 5, 1, 3, None, "a"},
      {"a tie goes to the one activated last", 2, 2, 1, None, "b"},
      {"a disabled camera does not count", 1, 3, 2, DisableB, "c"},
      {"a camera under an inactive parent does not count", 1, 3, 2, DeactivateBParent, "c"},
      {"re-activation makes a camera the most recent", 2, 2, 2, ReactivateA, "a"},
      {"a destroyed camera does not count", 0, 9, 0, DestroyB, "c"},
  };
  for (const Case& k : cases) {
    Rig r;
    eng::Node* parentOfB = r.node("holder");
    eng::VirtualCamera* a = r.vcam("a", k.a, {1, 0, 0});
    eng::VirtualCamera* b = r.vcam("b", k.b, {2, 0, 0});
    // Moved before c is made, so the activation order stays a, b, c. Only b hangs under the
    // holder, and switching that off leaves a and c alone.
    b->node().setParent(parentOfB);
    eng::VirtualCamera* c = r.vcam("c", k.c, {3, 0, 0});
    switch (k.change) {
      case None:
        break;
      case DisableB:
        b->setEnabled(false);
        break;
      case DeactivateBParent:
        parentOfB->setActive(false);
        break;
      case ReactivateA:
        // With the three tied at 2, c would win as the last one activated; going off and on again
        // makes a the newest.
        a->node().setActive(false);
        a->node().setActive(true);
        break;
      case DestroyB:
        r.engine.destroy(&b->node());
        break;
    }
    r.frames(2);  // a destroyed node goes at the end of the first
    ASSERT_TRUE(r.blender->liveCamera()) << k.what;
    EXPECT_EQ(r.blender->liveCamera()->node().name, k.live) << k.what;
    (void)c;
  }
}

// There is no earlier view to blend from, so the camera takes the pose and lens within one frame
// and no blend is reported.
TEST(CameraBlender, TheFirstLiveCameraIsCutToWithItsLens) {
  Rig r;
  r.vcam("start", 1, {4, 5, -6}, 30, 45)->nearClip = 0.5f;
  r.frames(1);
  EXPECT_FALSE(r.blender->isBlending());
  EXPECT_NEAR(glm::distance(r.position(), eng::Vec3(4, 5, -6)), 0, 1e-5f);
  EXPECT_NEAR(r.yaw(), 30, 1e-3f);
  EXPECT_FLOAT_EQ(r.camera->fieldOfView, 45);
  EXPECT_FLOAT_EQ(r.camera->nearClip, 0.5f);
}

TEST(CameraBlender, BlendsOverTheDefaultTimeWithSmoothstep) {
  Rig r;
  r.blender->defaultBlendSeconds = 1.2f;  // 72 frames at 60 Hz
  r.vcam("from", 1, {0, 0, 0}, 0, 40);
  eng::VirtualCamera* to = r.vcam("to", 0, {12, 0, 0}, 90, 80);
  // Settles on "from" first. If the priority were raised before this frame, "to" would be the
  // first live camera and would be cut to.
  r.frames(1);
  to->priority = 5;

  r.frames(1);  // the blend begins here, at the start pose
  EXPECT_TRUE(r.blender->isBlending());
  EXPECT_NEAR(r.position().x, 0, 1e-4f);
  // Holds the start pose as x[0], so x[n] is the position n frames into the blend and x[72] the
  // arrival.
  std::vector<float> x{r.position().x};
  for (int frame = 1; frame <= 72; ++frame) {
    r.frames(1);
    x.push_back(r.position().x);
    ASSERT_NEAR(x.back(), 12 * smoothstep(frame / 72.0f), 1e-3f) << "frame " << frame;
    ASSERT_EQ(r.blender->isBlending(), frame < 72) << "frame " << frame;
  }
  // Spot values of the ease-in-out (0.15625, 0.5, 0.84375 at a quarter, half, three quarters).
  EXPECT_NEAR(x[18], 1.875f, 1e-3f);
  EXPECT_NEAR(x[36], 6, 1e-3f);
  EXPECT_NEAR(x[54], 10.125f, 1e-3f);
  EXPECT_FLOAT_EQ(r.camera->fieldOfView, 80);
  EXPECT_NEAR(r.yaw(), 90, 1e-3f);
}

TEST(CameraBlender, MidpointIsHalfwayInPositionRotationAndLens) {
  Rig r;
  r.blender->defaultBlendSeconds = 1;
  r.vcam("from", 1, {0, 2, 0}, 0, 40);
  eng::VirtualCamera* to = r.vcam("to", 0, {10, 4, 8}, 90, 80);
  // The other camera keeps its default far clip, and 750 halfway means that this is 1000: (1000 +
  // 500) / 2.
  to->farClip = 500;
  r.frames(1);
  to->priority = 2;
  r.frames(1 + 30);
  EXPECT_TRUE(r.blender->isBlending());
  EXPECT_NEAR(glm::distance(r.position(), eng::Vec3(5, 3, 4)), 0, 1e-3f);
  EXPECT_NEAR(r.yaw(), 45, 1e-2f);
  EXPECT_NEAR(r.camera->fieldOfView, 60, 1e-3f);
  EXPECT_NEAR(r.camera->farClip, 750, 1e-2f);
}

TEST(CameraBlender, AFrameBlendsWithTheLensOnlyBetweenTwoViewsThatHaveOne) {
  struct Case {
    const char* what;
    bool fromHasFrame;
    // The halfway case averages the corners: (0 + 100) / 2 = 50 and (100 + 200) / 2 = 150 for the
    // minimum, 550 and 650 for the maximum.
    eng::Vec2 midMin, midMax;
  } cases[] = {
      {"both framed: halfway", true, {50, 150}, {550, 650}},
      {"the first unframed: the target's frame at once", false, {100, 200}, {600, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.blender->defaultBlendSeconds = 1;
    eng::VirtualCamera* from = r.vcam("from", 1, {0, 0, 0});
    if (c.fromHasFrame) {
      from->frameMin = {0, 100};
      from->frameMax = {500, 600};
    }
    eng::VirtualCamera* to = r.vcam("to", 0, {10, 0, 0});
    to->frameMin = {100, 200};
    to->frameMax = {600, 700};
    r.frames(1);
    to->priority = 2;
    r.frames(1 + 30);
    EXPECT_NEAR(glm::distance(r.camera->frameMin, c.midMin), 0, 1e-2f);
    EXPECT_NEAR(glm::distance(r.camera->frameMax, c.midMax), 0, 1e-2f);
    // Thirty frames of the blend remain, so forty carry it past its end, where the frame must
    // equal the target's exactly.
    r.frames(40);
    EXPECT_EQ(r.camera->frameMax, to->frameMax) << "arrived";
  }
}

TEST(CameraBlender, ANewLiveCameraMidBlendStartsFromTheCurrentPose) {
  Rig r;
  r.blender->defaultBlendSeconds = 1;
  r.vcam("a", 1, {0, 0, 0});
  eng::VirtualCamera* b = r.vcam("b", 0, {10, 0, 0});
  eng::VirtualCamera* c = r.vcam("c", 0, {0, 20, 0});
  r.frames(1);
  b->priority = 2;
  r.frames(1 + 30);  // halfway to b
  const eng::Vec3 mid = r.position();
  ASSERT_NEAR(mid.x, 5, 1e-3f);

  c->priority = 3;
  r.blender->defaultBlendSeconds = 0.5f;  // the new blend takes the time set when it begins
  r.frames(1);
  EXPECT_NEAR(glm::distance(r.position(), mid), 0, 1e-4f) << "no jump back to a, or on to b";
  EXPECT_TRUE(r.blender->isBlending());
  // Half of the new 0.5 s blend, which lasts 30 frames. The 14 after it reach frame 29, still
  // blending, and one more ends it.
  r.frames(15);
  EXPECT_NEAR(glm::distance(r.position(), glm::mix(mid, eng::Vec3(0, 20, 0), 0.5f)), 0, 1e-3f);
  r.frames(14);
  EXPECT_TRUE(r.blender->isBlending());
  r.frames(1);
  EXPECT_FALSE(r.blender->isBlending());
  EXPECT_NEAR(glm::distance(r.position(), eng::Vec3(0, 20, 0)), 0, 1e-4f);
}

TEST(CameraBlender, FollowsTheLiveCameraAndAimsAtItsCurrentPoseMidBlend) {
  Rig r;
  r.blender->defaultBlendSeconds = 1;
  r.vcam("a", 1, {0, 0, 0});
  eng::VirtualCamera* b = r.vcam("b", 0, {10, 0, 0});
  r.frames(1);
  b->priority = 2;
  r.frames(1 + 30);
  b->node().setPosition({20, 0, 0});
  r.frames(1);  // 31 of 60 frames: the target moved, so the pose aims at the new place
  // The start is still x 0, and smoothstep(31 / 60) is about 0.525, so the camera stands near
  // 10.5. Aiming at the old place would give about 5.25.
  EXPECT_NEAR(r.position().x, 20 * smoothstep(31 / 60.0f), 1e-3f);
  r.frames(40);
  b->node().setPosition({20, 3, 0});
  r.frames(1);
  // Once the blend is over, a move of the live camera is followed in the same frame, without
  // easing.
  EXPECT_NEAR(glm::distance(r.position(), eng::Vec3(20, 3, 0)), 0, 1e-5f);
}

TEST(CameraBlender, CutsWhenTheBlendTimeIsZeroAndHoldsWhenNothingIsLive) {
  Rig r;
  r.blender->defaultBlendSeconds = 0;
  eng::VirtualCamera* a = r.vcam("a", 1, {0, 0, 0});
  eng::VirtualCamera* b = r.vcam("b", 0, {10, 0, 0});
  r.frames(1);
  b->priority = 2;
  r.frames(1);
  EXPECT_FALSE(r.blender->isBlending());
  EXPECT_NEAR(r.position().x, 10, 1e-5f);

  // The live camera goes away mid-blend and no other is enabled: the camera stays put.
  r.blender->defaultBlendSeconds = 1;
  // Priority 3 beats b's 2, so a blend from b to c begins and is halfway, near (5, 5, 0), when the
  // three cameras go.
  eng::VirtualCamera* c = r.vcam("c", 3, {0, 10, 0});
  r.frames(1 + 30);
  const eng::Vec3 mid = r.position();
  a->setEnabled(false);
  b->setEnabled(false);
  c->node().setActive(false);
  r.frames(1);
  EXPECT_FALSE(r.blender->isBlending());
  EXPECT_FALSE(r.blender->liveCamera());
  EXPECT_NEAR(glm::distance(r.position(), mid), 0, 1e-5f);
}
