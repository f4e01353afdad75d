// The basket-bar half of Animations: selection and scrolling, shakes, slides, the empty-basket
// bounce and the hint arrows.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/tweener.h"
#include "feedback/animations.h"
#include "tests/feedback_fixture.h"

namespace {

using BasketSetup = FeedbackFixture::BasketSetup;

TEST(AnimationsBaskets, SelectingScrollsTheBarToTheBasketsSlot) {
  struct Case {
    int slots, selected;
    float scroll;
  } cases[] = {
      {5, 0, 0}, {5, 4, 1}, {5, 2, 0.5f}, {5, 1, 0.25f}, {1, 0, 0},  // one slot has nowhere to go
  };
  for (const Case& c : cases) {
    FeedbackFixture f;
    FeedbackFixture::Bar bar = f.basketBar(std::vector<BasketSetup>(c.slots));
    bar.scroller->setHorizontalNormalizedPosition(c.slots > 1 ? 0.6f : 0);
    f.animations->SelectBasket(bar.baskets[c.selected]);
    f.frames(25);  // 0.41 s
    EXPECT_NEAR(bar.scroller->horizontalNormalizedPosition(), c.scroll, 1e-5)
        << c.selected << " of " << c.slots;
  }
}

TEST(AnimationsBaskets, SelectLiftsAndDeselectLowers) {
  FeedbackFixture f;
  FeedbackFixture::Bar bar = f.basketBar({{}, {}});
  eng::Node* basket = bar.baskets[1];
  basket->setLocalPosition({7, 0, 0});
  f.animations->SelectBasket(basket);
  f.frames(30);
  EXPECT_NEAR(glm::distance(basket->localPosition(), eng::Vec3(7, 50, -75)), 0, 1e-3);
  EXPECT_NEAR(basket->localScale().x, 2700, 1e-2);
  EXPECT_NEAR(bar.sticker(1)->localEulerAngles().z, 80, 1e-3);
  f.animations->DeselectBasket(basket);
  f.frames(30);
  EXPECT_NEAR(glm::distance(basket->localPosition(), eng::Vec3(7, 0, 0)), 0, 1e-3);
  EXPECT_NEAR(basket->localScale().y, 2400, 1e-2);
  EXPECT_NEAR(bar.sticker(1)->localEulerAngles().z, 270, 1e-3);  // -90
}

TEST(AnimationsBaskets, SlideInDipsOutFirstEvenWhenInView) {
  FeedbackFixture f;
  FeedbackFixture::Bar bar = f.basketBar({{}, {}});
  f.frames(1);  // laid out: the panel is in view, at local y 220
  ASSERT_NEAR(bar.panel->localPosition().y, 220, 1e-3);
  f.animations->SlideInBaskets(bar.panel);
  float lowest = 220;
  for (int i = 0; i < 48; ++i) {  // 0.8 s
    f.frames(1);
    lowest = std::min(lowest, bar.panel->localPosition().y);
  }
  EXPECT_NEAR(lowest, -800, 1e-2);
  f.frames(46);  // 0.75 s back up, and the layout pass of the next frame
  EXPECT_NEAR(bar.panel->localPosition().y, 220, 1e-2);
  f.animations->SlideOutBaskets(bar.panel);
  f.frames(46);
  EXPECT_NEAR(bar.panel->localPosition().y, -800, 1e-2);
}

TEST(AnimationsBaskets, RefusalShakesWidelyWithOnePulseAndOneThud) {
  FeedbackFixture f;
  f.soundManager();
  FeedbackFixture::Bar bar = f.basketBar({{}});
  eng::Node* basket = bar.baskets[0];
  basket->setLocalEulerAngles({320, 0, 0});
  f.frames(1);
  f.animations->BasketShake(basket);
  // The hint arrows a refusal brings, in the same frame, are the same refusal to the hand.
  f.animations->AnimateArrowHint(bar.panel, StorageType::place, 3, 3);
  ASSERT_EQ(f.haptics.pulses().size(), 1u);
  EXPECT_FLOAT_EQ(f.haptics.pulses()[0].intensity, 0.85f);
  EXPECT_FLOAT_EQ(f.haptics.pulses()[0].sharpness, 0.05f);
  EXPECT_EQ(f.starts("refusal").size(), 1u);
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    f.frames(1);
    const float y = basket->localEulerAngles().y;
    widest = std::max(widest, std::min(y, 360 - y));
  }
  EXPECT_GT(widest, 6.0f) << "a swing a player sees on a phone";
  EXPECT_LE(widest, 14.001f);
  EXPECT_NEAR(basket->localEulerAngles().x, 320, 1e-3);  // ends where it started
  EXPECT_NEAR(std::fmod(basket->localEulerAngles().y + 180, 360) - 180, 0, 1e-3);
}

TEST(AnimationsBaskets, ARefusalFlashesTheBodyAndItComesBackToItsOwnColour) {
  FeedbackFixture f;
  FeedbackFixture::Bar bar = f.basketBar({{}, {}});
  const eng::Color own{0.88f, 0.68f, 0.46f, 1};
  std::vector<eng::MeshRenderer*> bodies;
  for (eng::Node* basket : bar.baskets) {
    auto* body = basket->addComponent<eng::MeshRenderer>();
    body->materials.push_back({own, false, {}});
    bodies.push_back(body);
  }
  f.animations->BasketShake(bar.baskets[0]);
  f.frames(1);
  const eng::Color flash = bodies[0]->materials[0].color;
  EXPECT_GT(glm::distance(flash, own), 0.25f) << "a plain change of colour";
  EXPECT_GT(flash.x - flash.y, own.x - own.y + 0.2f) << "towards red";
  EXPECT_EQ(bodies[1]->materials[0].color, own) << "only the refused basket";
  // Refused again while still flashing (a quick second press), then left alone.
  f.frames(10);
  f.animations->BasketShake(bar.baskets[0]);
  f.frames(40);
  EXPECT_EQ(bodies[0]->materials[0].color, own);
  EXPECT_FALSE(eng::Tweener::isTweening(*bar.baskets[0]));
}

TEST(AnimationsBaskets, AnEmptyBasketBouncesAndSettlesAtItsSpawnTilt) {
  FeedbackFixture f;
  FeedbackFixture::Bar bar = f.basketBar({{StorageType::place, 0}});
  eng::Node* basket = bar.baskets[0];
  basket->setLocalEulerAngles({320, 0, 0});
  f.animations->AnimateEmptyBasket(basket);
  f.frames(24);  // 0.4 s
  EXPECT_NEAR(basket->localEulerAngles().x, 270, 1e-3);
  EXPECT_NEAR(basket->localPosition().y, 350, 1e-2);
  f.frames(30);  // the shake ends at 0.9 s
  EXPECT_NEAR(basket->localScale().x, 2420, 1e-3);
  f.frames(15);  // 0.25 s back
  EXPECT_NEAR(basket->localEulerAngles().x, 320, 1e-3);
  EXPECT_NEAR(glm::length(basket->localPosition()), 0, 1e-2);
  EXPECT_NEAR(basket->localScale().z, 2420, 1e-3);
}

TEST(AnimationsBaskets, ArrowsPointAtTheBasketsThatFit) {
  FeedbackFixture f;
  f.soundManager();
  // The storage: a shelf two rows wide and two layers high.
  FeedbackFixture::Bar bar = f.basketBar({
      {StorageType::place, 3, {1, 1, 1}},  // fits
      {StorageType::place, 0, {1, 1, 1}},  // empty
      {StorageType::eggs, 3, {1, 1, 1}},   // another type
      {StorageType::place, 3, {3, 1, 1}},  // too wide
      {StorageType::place, 3, {1, 3, 1}},  // too tall
      {StorageType::place, 1, {2, 2, 5}},  // as wide and tall as the storage
  });
  const bool expected[] = {true, false, false, false, false, true};
  f.animations->AnimateArrowHint(bar.panel, StorageType::place, 2, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bar.arrow(i)->activeSelf(), expected[i]) << "basket " << i;
  EXPECT_TRUE(f.animations->isArrowActive);
  EXPECT_EQ(f.haptics.pulses().size(), 1u);
  f.frames(30);
  EXPECT_NEAR(bar.arrow(0)->localPosition().x, -0.075f, 1e-3);  // linear, half way out
}

TEST(AnimationsBaskets, ASecondHintWithoutHidingDoesNothing) {
  FeedbackFixture f;
  f.soundManager();
  FeedbackFixture::Bar bar = f.basketBar({{StorageType::place}, {StorageType::eggs}});
  f.animations->AnimateArrowHint(bar.panel, StorageType::place, 2, 2);
  f.animations->AnimateArrowHint(bar.panel, StorageType::eggs, 2, 2);
  EXPECT_TRUE(bar.arrow(0)->activeSelf());
  EXPECT_FALSE(bar.arrow(1)->activeSelf());
  EXPECT_EQ(f.haptics.pulses().size(), 1u);
}

TEST(AnimationsBaskets, HiddenArrowsHoldAndGoOnWhenHintedAgain) {
  FeedbackFixture f;
  FeedbackFixture::Bar bar = f.basketBar({{}});
  eng::Node* arrow = bar.arrow(0);
  f.animations->AnimateArrowHint(bar.panel, StorageType::place, 2, 2);
  f.frames(30);
  f.animations->HideArrowHints(bar.panel);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_FALSE(f.animations->isArrowActive);
  const float heldAt = arrow->localPosition().x;
  f.frames(20);
  EXPECT_FLOAT_EQ(arrow->localPosition().x, heldAt);
  f.animations->AnimateArrowHint(bar.panel, StorageType::place, 2, 2);
  EXPECT_TRUE(arrow->activeSelf());
  // Resumed, the leg out ends after its remaining half second; a new tween from where the
  // arrow was held would only be half way there.
  f.frames(30);
  EXPECT_NEAR(arrow->localPosition().x, -0.15f, 1e-4);
}

}  // namespace
