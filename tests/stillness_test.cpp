#include "session/stillness.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/camera.h"
#include "engine/frame_fingerprint.h"
#include "engine/media/animator.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/texture.h"
#include "engine/node.h"
#include "engine/tweener.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "feedback/toast.h"
#include "game/game_manager.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "tests/temp_folder.h"
#include "tools/rotate.h"
#include "values/scene_index.h"

namespace {

/// Closet 1 in the game scene, closed, waiting for the player's first tap.
class Stillness : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    session_ = headless::boot({data_.path(), {}, 1}, {}, &error);
    ASSERT_TRUE(session_) << error;
    headless::stepFrames(engine(), 120);
  }
  eng::Engine& engine() { return session_->engine(); }
  GameManager& level() { return *engine().mainCamera()->node().getComponent<GameManager>(); }
  template <class T>
  T* first() {
    for (eng::Component* c : engine().scene().components())
      if (auto* t = dynamic_cast<T*>(c); t && t->isActiveAndEnabled()) return t;
    return nullptr;
  }

  TempFolder data_;
  headless::HeadlessGame session_;
};

}  // namespace

// The window draws a still scene only when its picture changed; everything that moves by itself
// must count as motion.
TEST_F(Stillness, AnythingThatMovesByItselfIsNotStill) {
  EXPECT_TRUE(sceneIsStill(engine())) << "the closed closet waits for the player";

  eng::Node* someNode = engine().scene().roots().front().get();
  eng::Tweener::moveLocal(*someNode, someNode->localPosition() + eng::Vec3(0, 1, 0), 0.5f);
  EXPECT_TRUE(sceneMoves(engine())) << "a tween is running";
  headless::stepFrames(engine(), 40);
  EXPECT_TRUE(sceneIsStill(engine()));

  // Timed steps leave the scene still: the window sleeps only until the next one is due.
  Toast::Show("Ad not Available !", 2);
  headless::stepFrames(engine(), 1);
  EXPECT_LT(engine().secondsUntilNextDue(), 1 / 60.0) << "the toast's fade steps every frame";
  headless::stepFrames(engine(), 200);

  eng::Node* spinner = engine().scene().createNode("Spinner");
  auto* animator = spinner->addComponent<eng::Animator>();
  animator->clips.push_back({"spin", true, {}, {{0, eng::Vec3(0)}, {1, eng::Vec3(0, 0, 90)}}, {}});
  animator->states.push_back({"spin", "spin", ""});
  animator->play("spin");
  EXPECT_TRUE(sceneMoves(engine())) << "an animator plays a looping clip";
  spinner->setActive(false);
  EXPECT_FALSE(sceneMoves(engine()));

  // Each kind that moves by itself, while its node is on, and not once the node is off.
  const std::pair<const char*, std::function<void(eng::Node&)>> movers[] = {
      {"particles out", [](eng::Node& n) { n.addComponent<eng::ParticleSystem>()->play(); }},
      {"a turning Rotate", [](eng::Node& n) { n.addComponent<Rotate>(); }},
  };
  for (const auto& [what, add] : movers) {
    SCOPED_TRACE(what);
    eng::Node* holder = engine().scene().createNode("Holder");
    eng::Node* mover = engine().scene().createNode("Mover", holder);
    add(*mover);
    EXPECT_TRUE(sceneMoves(engine()));
    holder->setActive(false);
    EXPECT_FALSE(sceneMoves(engine())) << "its parent is off";
    holder->setActive(true);
    EXPECT_TRUE(sceneMoves(engine()));
    engine().destroy(holder);
    headless::stepFrames(engine(), 1);
    EXPECT_FALSE(sceneMoves(engine())) << "it is gone";
  }

  session_->input().down({540, 960});
  headless::stepFrames(engine(), 1);
  EXPECT_TRUE(sceneMoves(engine())) << "the finger is down";
}

// A scene comes up at the end of a frame and its components start on the next one: until they
// have, the game is not still, or a front end would sleep through the level's start (until the
// ad timer's next second) with the closet not yet shown.
TEST(StillnessAtStart, TheFrameAfterASceneCameUpIsDue) {
  TempFolder data;
  std::string error;
  headless::HeadlessGame session = headless::boot({data.path(), {}, 1}, {}, &error);
  ASSERT_TRUE(session) << error;
  eng::Engine& engine = session->engine();
  for (int frame = 0; frame < 300 && engine.scene().index() == kLoadingScene; ++frame)
    headless::stepFrames(engine, 1);
  ASSERT_EQ(engine.scene().index(), kGameScene);
  EXPECT_EQ(engine.secondsUntilNextDue(), 0);
  EXPECT_FALSE(sceneIsStill(engine));
  headless::stepFrames(engine, 120);
  EXPECT_TRUE(sceneIsStill(engine)) << "the closed closet waits for the player";
}

// The level's ad timer counts a second of real time, every second, for the whole level; the
// window wakes for it, but as it changes nothing on screen the frame is not drawn again.
TEST_F(Stillness, TheAdTimerWakesTheGameButChangesNothingOnScreen) {
  const std::uint64_t shown = eng::frameFingerprint(engine());
  const int counted = level().timeSinceLastAd;
  for (int second = 0; second < 3; ++second) {
    const double due = engine().secondsUntilNextDue();
    EXPECT_GT(due, 0) << "nothing steps every frame";
    EXPECT_LE(due, 1.0) << "the timer's next count is the next step due";
    headless::stepFrames(engine(), 60);
    EXPECT_TRUE(sceneIsStill(engine()));
    EXPECT_EQ(eng::frameFingerprint(engine()), shown) << "second " << second;
  }
  EXPECT_EQ(level().timeSinceLastAd, counted + 3);
}

// Whatever changes on screen changes the fingerprint, however it was changed: by a setter, a
// field written in place, a node switched off; writing a value again unchanged does not.
TEST_F(Stillness, EveryVisibleChangeChangesTheFrameFingerprint) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool visible;
    std::function<void()> before = [] {};
  };
  eng::CanvasGroup* fade = nullptr;
  eng::ScrollRect* scroll = nullptr;
  auto video = std::make_shared<eng::Texture>();
  const Case cases[] = {
      {"the level label's text", [&] { first<eng::Text>()->text += "!"; }, true},
      {"a text written again as it was", [&] { first<eng::Text>()->text += ""; }, false},
      {"a mesh's colour", [&] { first<eng::MeshRenderer>()->materials.at(0).color.x *= 0.5f; },
       true},
      {"a node moving",
       [&] {
         eng::Node& n = first<eng::MeshRenderer>()->node();
         n.setLocalPosition(n.localPosition() + eng::Vec3(0.01f, 0, 0));
       },
       true},
      {"a node switched off", [&] { first<eng::MeshRenderer>()->node().setActive(false); }, true},
      {"the camera's background", [&] { engine().mainCamera()->background.x += 0.1f; }, true},
      {"a canvas group fading the level label", [&] { fade->alpha = 0.5f; }, true,
       [&] { fade = first<eng::Text>()->node().addComponent<eng::CanvasGroup>(); }},
      {"a video's next frame on an image", [&] { ++video->revision; }, true,
       [&] { first<eng::Image>()->sprite = video; }},
      {"a scroll view no longer cutting its content", [&] { scroll->setEnabled(false); }, true,
       [&] { scroll = first<eng::Text>()->node().addComponent<eng::ScrollRect>(); }},
      {"the screen's size",
       [&] {
         engine().setScreenSize({720, 1280});
       },
       true},
      {"the ad timer's count", [&] { ++level().timeSinceLastAd; }, false},
  };
  for (const Case& c : cases) {
    c.before();
    const std::uint64_t before = eng::frameFingerprint(engine());
    c.change();
    EXPECT_EQ(eng::frameFingerprint(engine()) != before, c.visible) << c.what;
  }
}
