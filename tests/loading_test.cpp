/*
 * Boots whole sessions headless on a temporary data folder and steps them frame by frame from the
 * scene at index 0 into the one it opens. The tests check the scene chosen from stored progress,
 * the bar's fill as drawn, and the objects that live on across scene changes. Whatever should
 * affect the first frame must be in place before that frame is stepped.
 */
#include "menus/loading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/prefs.h"
#include "engine/ui/image.h"
#include "feedback/sound_manager.h"
#include "menus/main_menu.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "tests/temp_folder.h"
#include "values/global_values.h"
#include "values/scene_index.h"

TEST(Loading, OpensTheTutorialOrTheGameByTheStoredProgress) {
  struct Case {
    const char* what;
    bool tutorialDone;
    int closet;
    // Scene 2 needs both the tutorial done and a closet other than 0; either one alone still gives
    // 1.
    int scene;
  } cases[] = {
      {"first run", false, 0, 1},
      {"tutorial done, closet 0 picked again", true, 0, 1},
      {"tutorial not done, closet 5 picked", false, 5, 1},
      {"tutorial done, closet 12", true, 12, 2},
  };
  for (const Case& c : cases) {
    TempFolder data;
    // The progress is written and the store closed before boot, which gets the same folder and no
    // closet of its own, so the choice rests on the stored values.
    eng::Prefs::open(data.path());
    GlobalValues::setTutorialDone(c.tutorialDone);
    GlobalValues::setCurrentCloset(c.closet);
    eng::Prefs::close();

    std::string error;
    auto session = headless::boot({data.path(), {}, std::nullopt}, {}, &error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(session->engine().scene().index(), 0);
    headless::stepFrames(session->engine(), 24);
    EXPECT_EQ(session->engine().scene().index(), 0) << c.what << ": the loading scene waits 0.5 s";
    int opened = 0;  // the first scene after the loading scene
    // The switch has to fall in frames 25 to 36. The loop stops at the first index other than 0 so
    // that a later scene cannot replace it; if none opens, 0 stays and matches no case.
    for (int frame = 0; frame < 12 && opened == 0; ++frame) {
      headless::stepFrames(session->engine(), 1);
      opened = session->engine().scene().index();
    }
    EXPECT_EQ(opened, c.scene) << c.what;
  }
}

TEST(Loading, TheBarFollowsTheLoadOfTheGameSceneFileByFile) {
  TempFolder data;
  std::string error;
  auto session = headless::boot({data.path(), CLOSET_SOURCE_DIR "/content", 7}, {}, &error);
  ASSERT_TRUE(session) << error;
  eng::Engine& engine = session->engine();
  const eng::Handle<eng::Image> bar = engine.scene().findByName("Fill")->getComponent<eng::Image>();
  // What each drawn frame of the loading scene shows.
  std::vector<float> fills;
  // The hook still runs once the loading scene is gone, hence the test of the handle. Frames that
  // wait at the same fill add a single entry.
  engine.addHook(eng::FrameStage::Render, [&] {
    if (bar && (fills.empty() || bar->fillAmount() != fills.back()))
      fills.push_back(bar->fillAmount());
  });
  headless::stepFrames(engine, 1);
  EXPECT_EQ(session->analytics().initialisations(), 1) << "the loading scene starts the clients";
  while (engine.scene().index() == 0 && engine.time().frameCount < 120)
    headless::stepFrames(engine, 1);
  ASSERT_EQ(engine.scene().index(), 2);
  // The scene, closet 7's model, then its baskets: a step a frame, the switch after the last.
  EXPECT_THAT(fills, testing::Pointwise(testing::FloatNear(1e-6f),
                                        std::vector<float>{0, 0.3f, 0.6f, 0.9f}));
}

TEST(Loading, ABarTheFrontEndStartedPartlyFilledGoesOnFromThereNeverBack) {
  TempFolder data;
  std::string error;
  auto session = headless::boot({data.path(), CLOSET_SOURCE_DIR "/content", 7}, {}, &error);
  ASSERT_TRUE(session) << error;
  eng::Engine& engine = session->engine();
  // Set before any frame is stepped, so the first value recorded is 0.75. The load's 0.3, 0.6 and
  // 0.9 are then scaled into the remaining 0.25: 0.75 + 0.25 * 0.3 = 0.825, then 0.9 and 0.975.
  session->startLoadingBarAt(0.75f);  // the page's loader showed its download as three quarters
  const eng::Handle<eng::Image> bar = engine.scene().findByName("Fill")->getComponent<eng::Image>();
  std::vector<float> fills;
  engine.addHook(eng::FrameStage::Render, [&] {
    if (bar && (fills.empty() || bar->fillAmount() != fills.back()))
      fills.push_back(bar->fillAmount());
  });
  while (engine.scene().index() == 0 && engine.time().frameCount < 120)
    headless::stepFrames(engine, 1);
  ASSERT_EQ(engine.scene().index(), 2);
  // The first frame shows what the page showed; the load fills the last quarter.
  EXPECT_THAT(fills, testing::Pointwise(testing::FloatNear(1e-6f),
                                        std::vector<float>{0.75f, 0.825f, 0.9f, 0.975f}));
}

TEST(Loading, OneSoundManagerAndOneMenuCanvasHoweverManyScenesFollow) {
  TempFolder data;
  std::string error;
  auto session = headless::boot({data.path(), CLOSET_SOURCE_DIR "/content", 3}, {}, &error);
  ASSERT_TRUE(session) << error;
  eng::Engine& engine = session->engine();
  headless::stepFrames(engine, 60);
  // Rounds 0, 3, 6 and 9 load the tutorial and the others the game, so round 11 leaves the game's
  // scene up for the checks.
  for (int i = 0; i < 12; ++i) {
    // Scene changes every way the game makes them: the next level, a pick of the tutorial's
    // closet (its scene, then the game's), and the scene loaded afresh.
    engine.loadScene(i % 3 == 0 ? kTutorialScene : kGameScene);
    headless::stepFrames(engine, 3);
  }
  ASSERT_EQ(engine.scene().index(), kGameScene);
  int soundManagers = 0, menuCanvases = 0;
  for (const auto& root : engine.scene().roots()) {
    soundManagers += root->getComponent<SoundManager>() != nullptr;
    menuCanvases += root->getComponent<MainMenu>() != nullptr;
  }
  EXPECT_EQ(soundManagers, 1);
  EXPECT_EQ(menuCanvases, 1);
  // The surviving instance must belong to the scene now loaded, not to one already replaced.
  EXPECT_EQ(SoundManager::instance->node().scene(), &engine.scene());
  EXPECT_EQ(session->analytics().initialisations(), 1);
}
