/*
 * Steps a CheerAnim frame by frame and checks its scale, its tilt and the moment it deactivates
 * its own node. Activating the node starts the run: 60 frames of growth, rocking by 7 degrees,
 * then the hide.
 */
#include "feedback/cheer_anim.h"

#include <gtest/gtest.h>

#include "tests/probe.h"

namespace {

constexpr int kHideFrames = 186;  // 3.1 s

// The node is switched off before CheerAnim is added, so the animation first starts with the
// test's own setActive(true).
struct CheerScene : EngineFixture {
  eng::Node* cheer = node("Cheer");
  CheerScene() {
    cheer->setActive(false);
    cheer->addComponent<CheerAnim>();
    frames(1);
  }
  /// Rotation about z in -180..180.
  float tilt() const {
    const float z = cheer->localEulerAngles().z;
    // 353 becomes -7; otherwise a lean to the negative side would count as the highest tilt.
    return z > 180 ? z - 360 : z;
  }
};

TEST(CheerAnim, PopsInRocksAndHidesAgain) {
  CheerScene f;
  f.cheer->setActive(true);
  EXPECT_EQ(f.cheer->localScale(), eng::Vec3(0));
  f.frames(30);  // linear: half way
  EXPECT_NEAR(f.cheer->localScale().x, 0.5f, 1e-4);
  f.frames(30);
  EXPECT_NEAR(f.cheer->localScale().x, 1, 1e-4);
  float lowest = 0, highest = 0;
  for (int i = 0; i < 120; ++i) {
    f.frames(1);
    lowest = std::min(lowest, f.tilt());
    highest = std::max(highest, f.tilt());
  }
  EXPECT_NEAR(lowest, -7, 0.05);
  EXPECT_NEAR(highest, 7, 0.05);
  EXPECT_TRUE(f.cheer->activeSelf());
  f.frames(kHideFrames + 1 - 180);  // the hide began a frame after the activation
  EXPECT_FALSE(f.cheer->activeSelf());
}

TEST(CheerAnim, ReactivatedAfterHidingItPopsAgainForTheFullTime) {
  CheerScene f;
  f.cheer->setActive(true);
  f.frames(kHideFrames + 2);
  ASSERT_FALSE(f.cheer->activeSelf());
  f.cheer->setActive(true);
  EXPECT_EQ(f.cheer->localScale(), eng::Vec3(0));
  f.frames(kHideFrames - 1);
  EXPECT_TRUE(f.cheer->activeSelf());
  EXPECT_NEAR(f.cheer->localScale().x, 1, 1e-4);
  f.frames(2);
  EXPECT_FALSE(f.cheer->activeSelf());
}

TEST(CheerAnim, ActivatingAnActiveCheerChangesNothing) {
  CheerScene f;
  f.cheer->setActive(true);
  f.frames(120);
  f.cheer->setActive(true);  // no new activation
  // 188 frames in all: a timer restarted at frame 120 would still show the cheer here.
  f.frames(kHideFrames - 120 + 2);
  EXPECT_FALSE(f.cheer->activeSelf());
}

}  // namespace
