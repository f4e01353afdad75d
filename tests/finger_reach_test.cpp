// The replay tool touches only what a finger can: a button on show, on the screen and on top at
// its centre; a basket once the bar has been dragged, in real frames, to show it; a storage, the
// closet or a cell only where no control lies over it. Anything else stops the script with a
// line that names the target and why, and the headless runner with status 2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/ui/scroll_rect.h"
#include "session/screen_places.h"
#include "session/state_dump.h"
#include "tests/session_fixture.h"
#include "tests/temp_folder.h"

namespace {

class FingerReach : public SessionTest {
 protected:
  /// Boots on a data folder of its own: `closet` stored, or a fresh install (the tutorial).
  void bootFresh(std::optional<int> closet) {
    session_.reset();
    folder_ = std::make_unique<TempFolder>();
    std::string error;
    session_ = headless::boot({folder_->path(), CLOSET_SOURCE_DIR "/content", closet}, {}, &error);
    ASSERT_TRUE(session_) << error;
  }
  /// Plays `script`; the runner's message, empty when every line was carried out.
  std::string refusal(const std::string& script) {
    std::string error;
    auto commands = replay::parse(script, "test", &error);
    EXPECT_TRUE(commands) << error;
    if (commands && replay::Runner(*session_).run(*commands, "test", &error)) return {};
    return error;
  }
  nlohmann::json state() const {
    return nlohmann::json::parse(replay::StateDump::write(session_->engine()));
  }

  std::unique_ptr<TempFolder> folder_;
};

}  // namespace

TEST_F(FingerReach, WhatAFingerCannotTouchStopsTheScriptNamingTheTargetAndWhy) {
  struct Case {
    const char* what;
    std::optional<int> closet;  ///< none: a fresh install, in the tutorial
    const char* setUp;          ///< played first, and must play
    const char* line;           ///< refused
    const char* says;
  } cases[] = {
      {"a menu button before it has popped in", 3, "wait 0.7", "press SettingsButton",
       "test:1: press \"SettingsButton\": \"SettingsButton\" is scaled to nothing"},
      {"a home icon slid away once the closet is open", 3, "wait 1\ntap @closet\nwait 1.5",
       "press OffersButton", "\"OffersButton\" is off the screen"},
      {"a button under a panel's backdrop", 3, "wait 1\npress SettingsButton\nwait 0.5",
       "press LevelsButton", "\"LevelsButton\" lies under"},
      {"the next button before it has slid in", 3, "wait 1\ntap @closet\nwait 1.5", "tap @hud:next",
       "target \"@hud:next\": \"NextButton\" is off the screen"},
      {"the back button in the closet view", 3, "wait 1\ntap @closet\nwait 1.5", "tap @hud:back",
       "target \"@hud:back\": \"BackButton\" is off the screen"},
      {"the tutorial's skip button before it slides in", std::nullopt, "wait 1.3", "tap @hud:skip",
       "target \"@hud:skip\": \"SkipButton\" is off the screen"},
      {"a storage under an open panel", 3, "wait 1\ntap @closet\nwait 1.5\npress SettingsButton",
       "tap @storage:0", "lies over it"},
      {"the closet under an open panel", 3, "wait 1\npress ShopButton\nwait 0.5",
       "swipe @closet 10,10", "target \"@closet\": \""},
      {"a cell under an open panel", 3,
       "wait 1\ntap @closet\nwait 1.5\ntap @storage:0\nwait 1.5\npress SettingsButton",
       "swipe @cell:0:0,0,0 @cell:0:1,0,0",
       "target \"@cell:0:0,0,0\": \"SettingsPanel\" lies over it"},
      {"a storage out of the storage view's picture", 40,
       "wait 1\ntap @closet\nwait 1.5\ntap @storage:0\nwait 1.5", "tap @storage:2",
       "target \"@storage:2\": it is off the screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(bootFresh(c.closet));
    ASSERT_EQ(refusal(c.setUp), "");
    const std::string said = refusal(c.line);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.rfind("test:1: ", 0), 0u) << "names the line: " << said;
  }
}

TEST_F(FingerReach, ABasketOutOfTheBarsViewIsDraggedIntoItFirstUnlessTheBarDoesNotScroll) {
  ASSERT_NO_FATAL_FAILURE(bootSession(74, "none"));
  ASSERT_EQ(refusal("wait 1\ntap @closet\nwait 1.5\ntap @storage:0\nwait 1.5"), "");
  const nlohmann::json before = state();
  const int last = static_cast<int>(before["screen"]["baskets"].size()) - 1;
  ASSERT_FALSE(before["screen"]["baskets"][last]["inView"]);
  const long frame = before["frame"];
  ASSERT_EQ(refusal("tap @basket:" + std::to_string(last)), "");
  const nlohmann::json after = state();
  EXPECT_EQ(after["level"]["currentBasket"], last) << "the tap took the basket";
  EXPECT_TRUE(after["screen"]["baskets"][last]["inView"]);
  EXPECT_GT(after["screen"]["basketBar"]["scroll"], 0.9) << "the last one is at the bar's end";
  EXPECT_GT(after["frame"].get<long>() - frame, 20) << "dragged over frames, as a finger does";

  // Back at the first: dragged the other way. With the bar's scrolling off, none is reachable.
  ASSERT_EQ(refusal("tap @basket:0"), "");
  EXPECT_EQ(state()["level"]["currentBasket"], 0);
  screen_places::basketScroll(*screen_places::level())->horizontal = false;
  const std::string said = refusal("tap @basket:" + std::to_string(last));
  EXPECT_NE(
      said.find("target \"@basket:" + std::to_string(last) + "\": basket " + std::to_string(last) +
                " is outside the view of \"Scroll\", which does "
                "not scroll sideways"),
      std::string::npos)
      << said;
}

TEST_F(FingerReach, APressedButtonInAScrolledListIsDraggedIntoViewFirst) {
  ASSERT_NO_FATAL_FAILURE(bootSession(3, "none"));
  ASSERT_EQ(refusal("wait 1.5\npress LevelsButton\nwait 0.5"), "");
  const long frame = state()["frame"];
  ASSERT_EQ(refusal("press Closet70\nwait 1"), "");
  EXPECT_GT(state()["frame"].get<long>() - frame, 60 + 20) << "the grid was dragged, not jumped";
  EXPECT_EQ(state()["level"]["closet"], 70);
}

TEST(FingerReachRun, TheHeadlessRunnerStopsWithStatus2AtATouchAFingerCannotMake) {
  TempFolder folder;
  std::ofstream(folder.path() / "script.txt") << "wait 1\ntap @closet\nwait 1.5\ntap @hud:next\n";
  const std::string cmd = "cd '" + folder.path().string() +
                          "' && '" CLOSET_BINARY
                          "' --headless --closet 3 --data data --replay script.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  std::stringstream err;
  err << std::ifstream(folder.path() / "err.txt").rdbuf();
  EXPECT_NE(err.str().find("script.txt:4: target \"@hud:next\": \"NextButton\" is off the screen"),
            std::string::npos)
      << err.str();
}
