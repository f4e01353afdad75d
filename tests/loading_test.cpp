#include "menus/loading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "tests/temp_folder.h"
#include "values/global_values.h"

TEST(Loading, OpensTheTutorialOrTheGameByTheStoredProgress) {
  struct Case {
    const char* what;
    bool tutorialDone;
    int closet;
    int scene;
  } cases[] = {
      {"first run", false, 0, 1},
      {"tutorial done, closet 0 picked again", true, 0, 1},
      {"tutorial not done, closet 5 picked", false, 5, 1},
      {"tutorial done, closet 12", true, 12, 2},
  };
  for (const Case& c : cases) {
    TempFolder data;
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
    for (int frame = 0; frame < 12 && opened == 0; ++frame) {
      headless::stepFrames(session->engine(), 1);
      opened = session->engine().scene().index();
    }
    EXPECT_EQ(opened, c.scene) << c.what;
  }
}
