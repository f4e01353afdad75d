#pragma once
// The game booted in the test's own process, headless, on the game's own content with a data
// folder of the test's own, and driven by replay script lines: the base of the fixtures that play
// levels, menus, the tutorial and ads that way.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine.h"
#include "platform/headless/ad_policy.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/replay_targets.h"
#include "tests/temp_folder.h"

/// Plays the replay lines `script` on `session`; false, with the test failed, at a line that does
/// not parse or cannot be played.
[[nodiscard]] inline bool playScript(GameSession& session, const std::string& script) {
  std::string error;
  auto commands = replay::parse(script, "test", &error);
  if (commands && replay::Runner(session).run(*commands, "test", &error)) return true;
  ADD_FAILURE() << error;
  return false;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { registerLevelTargets(); }

  /// Boots with `closet` stored (none: as a fresh install) and the ad network on `ads` (as
  /// --ads has it). The session before, if any, ends first. Wrap it in ASSERT_NO_FATAL_FAILURE.
  void bootSession(std::optional<int> closet, const char* ads) {
    std::string why;
    auto policy = headless::AdPolicy::parse(ads, &why);
    ASSERT_TRUE(policy) << why;
    session_.reset();
    std::string error;
    session_ =
        headless::boot({data_.path(), CLOSET_SOURCE_DIR "/content", closet}, *policy, &error);
    ASSERT_TRUE(session_) << error;
  }

  [[nodiscard]] bool play(const std::string& script) { return playScript(*session_, script); }
  /// Where target `name` ("@closet") is now, as a script point "X,Y": a finger taps there later,
  /// when something may have come over it.
  std::string pointOf(const std::string& name) const {
    std::string why;
    const auto p = replay::Targets::resolve(name, &why);
    EXPECT_TRUE(p) << why;
    return p ? std::to_string(p->x) + "," + std::to_string(p->y) : "-1,-1";
  }
  eng::Engine& engine() { return session_->engine(); }
  void frames(long n) { headless::stepFrames(engine(), n); }
  long frame() const { return eng::Time::frameCount(); }

  TempFolder data_;
  headless::HeadlessGame session_;
};
