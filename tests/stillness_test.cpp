#include "session/stillness.h"

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/tweener.h"
#include "feedback/toast.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "tests/temp_folder.h"

// The window draws a still scene rarely; everything that moves by itself must count as motion.
TEST(Stillness, AnythingThatMovesByItselfIsNotStill) {
  TempFolder data;
  std::string error;
  auto session = headless::boot({data.path(), {}, 1}, {}, &error);
  ASSERT_TRUE(session) << error;
  eng::Engine& engine = session->engine();
  headless::stepFrames(engine, 120);
  EXPECT_TRUE(sceneIsStill(engine)) << "the closed closet waits for the player";

  eng::Node* someNode = engine.scene().roots().front().get();
  eng::Tweener::moveLocal(*someNode, someNode->localPosition() + eng::Vec3(0, 1, 0), 0.5f);
  EXPECT_FALSE(sceneIsStill(engine)) << "a tween is running";
  headless::stepFrames(engine, 40);
  EXPECT_TRUE(sceneIsStill(engine));

  // Timed steps leave the scene still: the window sleeps only until the next one is due.
  Toast::Show("Ad not Available !", 2);
  headless::stepFrames(engine, 1);
  EXPECT_LT(engine.scheduler().secondsUntilNextDue(), 1 / 60.0)
      << "the toast's fade steps every frame";

  session->input().down({540, 960});
  headless::stepFrames(engine, 1);
  EXPECT_FALSE(sceneIsStill(engine)) << "the finger is down";
}
