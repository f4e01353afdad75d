#pragma once
// The menu canvas as the game has it: a game session booted headless on the game's own content
// (the loading scene makes the canvas from its prefab) into a closet, with helpers to play
// replay lines, step frames and look at the menu, the coins, the sounds, the haptic pulses and
// the ad requests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "feedback/animations.h"
#include "game/game_manager.h"
#include "menus/coins_manager.h"
#include "menus/main_menu.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "tests/session_fixture.h"
#include "values/global_values.h"

class MenuFixture : public SessionTest {
 protected:
  /// Boots on the game's content with `closet` stored and plays until the closet stands ready.
  void boot(int closet, const char* ads = "all") {
    session_.reset();
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, ads));
    ASSERT_TRUE(play("wait 1"));
    ASSERT_EQ(session_->engine().scene().index(), 2);
  }

  void seconds(double s) { frames(replay::framesFor(s)); }

  MainMenu& menu() const { return *GlobalValues::menuCanvas->getComponent<MainMenu>(); }
  CoinsManager& coins() const { return *menu().coinsManager; }
  std::string coinsShown() const { return coins().coinsText->text; }
  GameManager* level() const {
    eng::Camera* cam = eng::Engine::current().mainCamera();
    return cam ? cam->node().getComponent<GameManager>() : nullptr;
  }

  /// The level-complete screen as the game-over sequence brings it up, the HUD having counted
  /// `stars`.
  void finishLevel(float accuracy, int stars) {
    level()->animations->starsEarned = stars;
    menu().openandAnimationCompletePanel(accuracy);
  }
  eng::Node& needle() const { return *menu().needle; }
  eng::Button& getButton() const { return *menu().collectRewardBtn; }
  eng::Button& multiplyButton() const { return *menu().multiplyRewardBtn; }
  std::string getLabel() const {
    return getButton().node().child(0)->getComponent<eng::Text>()->text;
  }
  /// Both reward buttons take presses.
  bool rewardButtonsUsable() const {
    return getButton().isInteractable() && multiplyButton().isInteractable();
  }

  std::vector<std::string> adsSince(size_t mark) const {
    std::vector<std::string> formats;
    const auto& requests = session_->ads().requests();
    for (size_t i = mark; i < requests.size(); ++i)
      formats.push_back(requests[i].format +
                        (requests[i].outcome.empty() ? "" : ":" + requests[i].outcome));
    return formats;
  }
  size_t adMark() const { return session_->ads().requests().size(); }
  size_t soundMark() const { return session_->sounds().played().size(); }
  /// The frames, since `mark`, in which the clip "sounds/<clip>" started.
  std::vector<long> soundFrames(size_t mark, const std::string& clip) const {
    std::vector<long> at;
    const auto& played = session_->sounds().played();
    for (size_t i = mark; i < played.size(); ++i)
      if (played[i].clip == "sounds/" + clip) at.push_back(played[i].frame);
    return at;
  }

  const std::vector<RecordingHaptics::Pulse>& pulses() const {
    return session_->haptics().pulses();
  }
};
