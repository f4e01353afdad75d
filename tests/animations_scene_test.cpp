// The scene half of Animations: doors, item drops, undo wobbles and the appreciation.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/media/particle_system.h"
#include "engine/tweener.h"
#include "feedback/animations.h"
#include "tests/feedback_fixture.h"
#include "values/global_values.h"

namespace {

// The swing is 135 degrees over 1.2 s, so 36 frames give 67.5. The turn is towards negative y and
// angles read back between 0 and 360, hence 360 - 67.5 = 292.5. Each door has its own flag, and
// the freezer's is false.
TEST(AnimationsScene, DoorsOpenLinearlyWithTheDoorSound) {
  FeedbackFixture f;
  f.soundManager();
  eng::Node* freezer = f.node("Freezer");
  eng::Node* fridge = f.node("Fridge");
  f.frames(1);
  f.animations->OpenCloset(freezer, false, fridge, true);
  ASSERT_EQ(f.starts("doorsOpen").size(), 1u);
  EXPECT_EQ(f.starts("doorsOpen")[0].source, "Doors");
  f.frames(36);  // 0.6 s: linear, half way
  EXPECT_NEAR(fridge->localEulerAngles().y, 360 - 67.5, 1e-3);
  f.frames(36);
  EXPECT_NEAR(fridge->localEulerAngles().y, 360 - 135, 1e-3);
  EXPECT_NEAR(freezer->localEulerAngles().y, 0, 1e-3);  // not asked to open
}

// The order in time is sound at 0.75 s, doors shut at 0.9 s, smoke at about 1.1 s. The frame
// counts add up to 44, 54, 65 and 67, putting a check on either side of the sound and of the
// smoke. With sound switched off, only the sound may drop out; doors and smoke keep their timing.
TEST(AnimationsScene, DoorsCloseThenSoundThenSmoke) {
  for (bool soundOn : {true, false}) {
    FeedbackFixture f;
    f.soundManager();
    GlobalValues::setIsSoundOn(soundOn);
    eng::Node* freezer = f.node("Freezer");
    eng::Node* fridge = f.node("Fridge");
    freezer->setLocalEulerAngles({0, -135, 0});
    fridge->setLocalEulerAngles({0, -135, 0});
    std::vector<eng::Handle<eng::ParticleSystem>> smoke;
    for (const char* name : {"Freezer smoke", "Fridge smoke"}) {
      auto* ps = f.node(name)->addComponent<eng::ParticleSystem>();
      // Otherwise the smoke could already be playing by itself, and the check that it has not
      // started yet would fail.
      ps->playOnAwake = false;
      smoke.push_back(ps);
    }
    f.frames(1);
    f.animations->CloseCloset(freezer, true, fridge, true, smoke);
    f.frames(44);  // 0.733 s
    EXPECT_TRUE(f.starts("doorsClose").empty());
    f.frames(10);  // past 0.75 s and the 0.9 s swing
    EXPECT_EQ(f.starts("doorsClose").size(), soundOn ? 1u : 0u) << "sound on: " << soundOn;
    EXPECT_NEAR(fridge->localEulerAngles().y, 0, 1e-3);
    EXPECT_NEAR(freezer->localEulerAngles().y, 0, 1e-3);
    f.frames(11);  // 1.083 s
    // Neither may play yet, while the later check wants both, so one system starting early or late
    // is caught.
    EXPECT_FALSE(smoke[0]->isPlaying() || smoke[1]->isPlaying());
    f.frames(2);
    EXPECT_TRUE(smoke[0]->isPlaying() && smoke[1]->isPlaying());
  }
}

// The item's own scale of 3 and its tilt must leave no trace: the call sets scale 100 and x angle
// 0 at once, and the drop ends at scale 200 and 270, which is -90. Every storage type has to give
// the same result.
TEST(AnimationsScene, PlacedItemsDropInAlikeInEveryStorage) {
  for (StorageType type : {StorageType::hang, StorageType::place, StorageType::eggs}) {
    FeedbackFixture f;
    f.soundManager();
    eng::Node* item = f.node("Item");
    item->setLocalScale(eng::Vec3(3));
    item->setLocalEulerAngles({10, 20, 30});
    f.frames(1);
    f.animations->PlaceItem(item, {1, 2, 3}, type);
    EXPECT_EQ(f.starts("itemPlacing").size(), 1u);
    EXPECT_NEAR(item->localScale().x, 100, 1e-3);  // from half size
    EXPECT_NEAR(item->localEulerAngles().x, 0, 1e-3);
    f.frames(19);  // 0.31 s
    EXPECT_NEAR(glm::distance(item->localPosition(), eng::Vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(item->localScale().x, 200, 1e-3);
    EXPECT_NEAR(item->localScale().z, 200, 1e-3);
    EXPECT_NEAR(item->localEulerAngles().x, 270, 1e-3);
    EXPECT_NEAR(item->localEulerAngles().y, 0, 1e-3);
    EXPECT_NEAR(item->localEulerAngles().z, 0, 1e-3);
  }
}

// Only the z scale shakes, around the resting 200: up to 30 either way for eggs, 10 for the
// others. The lower bound is half the strength because the sampled frames need not hit a peak. For
// eggs that is 15, above the 10 of the other types, so the two strengths can't be mixed up
// unnoticed.
TEST(AnimationsScene, UndoModeShakesEggsThreeTimesAsHard) {
  struct Case {
    StorageType type;
    float strength;
  } cases[] = {{StorageType::eggs, 30}, {StorageType::place, 10}, {StorageType::hang, 10}};
  for (const Case& c : cases) {
    FeedbackFixture f;
    eng::Node* items = f.node("Items");
    for (int i = 0; i < 2; ++i) f.node("Item", items)->setLocalScale(eng::Vec3(200));
    f.animations->ShakeUndoItems(items, c.type, nullptr);
    float widest = 0;
    for (int i = 0; i < 120; ++i) {  // 2 s: ten cycles and still going
      f.frames(1);
      for (const auto& item : items->children()) {
        widest = std::max(widest, std::abs(item->localScale().z - 200));
        EXPECT_FLOAT_EQ(item->localScale().x, 200);
      }
    }
    EXPECT_LE(widest, c.strength + 1e-3) << static_cast<int>(c.type);
    EXPECT_GT(widest, c.strength * 0.5f) << static_cast<int>(c.type);
    EXPECT_TRUE(eng::Tweener::isTweening(*items->child(1)));
    // Stopping takes effect without a frame: the tweens are gone and the scale is back at exactly
    // 200, whatever point of the shake it was cut at.
    f.animations->StopShakeUndoItems(items, c.type);
    for (const auto& item : items->children()) {
      EXPECT_FALSE(eng::Tweener::isTweening(*item));
      EXPECT_EQ(item->localScale(), eng::Vec3(200));
    }
  }
}

/// An appreciation image with a sprite per entry, entries "a", "b", ...
struct Cheers : FeedbackFixture {
  eng::Image* image = node("Appreciation")->addComponent<eng::Image>();
  // Texts and sprites are filled in step, as one index serves both. Each entry gets its own
  // texture so that comparing pointers shows which one is on display, and the image starts
  // inactive so that a call has something to switch on.
  explicit Cheers(int entries) {
    image->node().setActive(false);
    animations->appriciationImg = image;
    for (int i = 0; i < entries; ++i) {
      animations->appreciationTexts.push_back(std::string(1, static_cast<char>('a' + i)));
      animations->appreciationSprites.push_back(std::make_shared<eng::Texture>());
    }
  }
};

// With three entries, each call has two left to choose from. Sixty calls give all three ample
// chance to turn up, which the set at the end confirms.
TEST(AnimationsScene, AppreciationNeverRepeatsAndNeverStartsWithTheFirst) {
  Cheers f(3);
  f.soundManager();
  f.frames(1);
  std::set<int> seen;
  int last = 0;  // as if entry 0 had just been shown
  for (int i = 0; i < 60; ++i) {
    f.animations->ShowAnimatedText(TextType::Appreciate);
    const int shown = f.animations->currIndex;
    EXPECT_NE(shown, last) << "call " << i;
    EXPECT_EQ(f.animations->prevIndex, shown);
    EXPECT_EQ(f.image->sprite, f.animations->appreciationSprites[shown]);
    EXPECT_TRUE(f.image->node().activeSelf());
    last = shown;
    seen.insert(shown);
  }
  EXPECT_EQ(seen.size(), 3u);
}

// The voice clip is named after the chosen index, so line and picture belong together. Its start
// is recorded at the call with the delay attached, so no frames need to pass.
TEST(AnimationsScene, AppreciationSpeaksItsLineHalfASecondLater) {
  Cheers f(3);
  f.soundManager();
  f.frames(1);
  f.animations->ShowAnimatedText(TextType::Appreciate);
  const std::string line = "voice" + std::to_string(f.animations->currIndex);
  ASSERT_EQ(f.starts(line).size(), 1u);
  EXPECT_EQ(f.starts(line)[0].source, "Voice");
  EXPECT_DOUBLE_EQ(f.starts(line)[0].delaySeconds, 0.5);
}

// With a single entry the rule against repeats can't hold, and index 0 has to be accepted again
// and again. With none, the call must return without indexing the empty lists and leave the image
// hidden.
TEST(AnimationsScene, FewerThanTwoEntries) {
  {
    Cheers f(1);  // the only entry, every time
    for (int i = 0; i < 3; ++i) {
      f.animations->ShowAnimatedText(TextType::Appreciate);
      EXPECT_EQ(f.animations->currIndex, 0);
      EXPECT_TRUE(f.image->node().activeSelf());
    }
  }
  {
    Cheers f(0);  // nothing to show
    f.animations->ShowAnimatedText(TextType::Appreciate);
    EXPECT_FALSE(f.image->node().activeSelf());
  }
}

}  // namespace
