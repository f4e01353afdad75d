// The window's ad network in the real game, stepped headless with the window's touch shield in
// front of the scripted input: ads stay until closed, presses on them never reach the game, a
// rewarded ad pays only when watched to the end, and every completion runs once on the main
// thread.

#include "platform/sdl/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scripted_input.h"
#include "game/game_manager.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/ad_touch_shield.h"
#include "services/rewarded_ad.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "tests/session_fixture.h"
#include "tests/temp_folder.h"

using headless::AdFormat;

namespace {

const eng::Vec2 kPhone{540, 960};

class SimulatedAds : public ::testing::Test {
 protected:
  void SetUp() override { registerLevelTargets(); }

  /// Boots closet `closet` with the window's network in front of a headless platform, and plays
  /// until its game scene runs.
  void boot(int closet, const char* policy = "always") {
    std::string why;
    auto ads = headless::AdPolicy::parse(policy, &why);
    ASSERT_TRUE(ads) << why;
    session_.reset();
    shield_.reset();
    network_.reset();
    platform_.reset();
    gamePresses_.clear();
    platform_ = std::make_unique<headless::HeadlessPlatform>();
    network_ = std::make_unique<sdl::SimulatedAdNetwork>(*ads);
    FrontEnd frontEnd = platform_->frontEnd();
    shield_ = std::make_unique<sdl::AdTouchShield>(*frontEnd.services.input, *network_);
    frontEnd.services.input = shield_.get();
    frontEnd.services.ads = network_.get();
    frontEnd.nextAdOutcome = [this](bool rewarded) { network_->setNextOutcome(rewarded); };
    std::string error;
    session_ =
        GameSession::boot({data_.path(), CLOSET_SOURCE_DIR "/content", closet}, frontEnd, &error);
    ASSERT_TRUE(session_) << error;
    engine().setScreenSize(kPhone);
    // Every press the game sees, by frame.
    engine().addHook(eng::FrameStage::UiEvents, [this] {
      if (engine().pointer().wentDown) gamePresses_.push_back(engine().time().frameCount);
    });
    ASSERT_TRUE(play("wait 1"));
  }

  [[nodiscard]] bool play(const std::string& script) { return playScript(*session_, script); }
  /// A tap at `p` as a player's: down one frame, up the next.
  void tap(eng::Vec2 p) {
    session_->input().down(p);
    frames(1);
    session_->input().up();
    frames(1);
  }

  eng::Engine& engine() { return session_->engine(); }
  void frames(long n) { headless::stepFrames(engine(), n); }
  GameManager& gm() { return *engine().mainCamera()->node().getComponent<GameManager>(); }
  eng::Vec2 closeButton() const { return network_->overlay().layout(kPhone).close.center(); }

  TempFolder data_;
  // The front end first: the session goes before it.
  std::unique_ptr<headless::HeadlessPlatform> platform_;
  std::unique_ptr<sdl::SimulatedAdNetwork> network_;
  std::unique_ptr<sdl::AdTouchShield> shield_;
  std::unique_ptr<GameSession> session_;
  std::vector<long> gamePresses_;
};

}  // namespace

TEST_F(SimulatedAds, AnAdStaysUntilItsCloseButtonIsClickedAndTheGameNeverFeelsThePresses) {
  boot(1);
  ASSERT_TRUE(network_->overlay().bannerShown());
  ASSERT_TRUE(play("focus lost\nfocus gained\nframes 2"));
  ASSERT_EQ(network_->showing(), AdFormat::AppOpen);
  const size_t pressesBefore = gamePresses_.size();

  // Taps on the closet beneath it, and on where the close button will be, before it is there.
  ASSERT_TRUE(play("tap @closet"));
  tap(closeButton());
  ASSERT_TRUE(play("wait 3.1"));
  EXPECT_EQ(network_->showing(), AdFormat::AppOpen) << "it waits for the player";
  // A press on the button released elsewhere is no click.
  session_->input().down(closeButton());
  frames(1);
  session_->input().move(kPhone * 0.5f);
  frames(1);
  session_->input().up();
  frames(1);
  EXPECT_EQ(network_->showing(), AdFormat::AppOpen);
  tap(closeButton());
  EXPECT_FALSE(network_->showing());
  EXPECT_EQ(gamePresses_.size(), pressesBefore) << "none of those presses reached the game";
  EXPECT_FALSE(gm().isClosetOpen);
  EXPECT_EQ(session_->ads().requests().back().closed, engine().time().frameCount);

  // The banner takes its presses too; the game beneath the ads has its own again.
  tap({270, 30});
  EXPECT_EQ(gamePresses_.size(), pressesBefore);
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  EXPECT_EQ(gamePresses_.size(), pressesBefore + 1);
  EXPECT_TRUE(gm().isClosetOpen);
}

TEST_F(SimulatedAds, ARewardedAdPaysOnlyWhenClosedAfterItsCountdownAndOnlyOnce) {
  struct Case {
    const char* what;
    double closeAfter;  ///< seconds the player watches before clicking the button
    int clicks;
    std::vector<bool> handled;
    const char* outcome;
  } cases[] = {
      {"skipped at once", 0.1, 1, {false}, "decline"},
      {"skipped a moment before the end", 4.9, 1, {false}, "decline"},
      {"watched to the end", 5.1, 1, {true}, "reward"},
      {"watched, then clicked twice", 5.1, 2, {true}, "reward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot(1);
    std::vector<bool> handled;
    bool onMain = true;
    const std::thread::id main = std::this_thread::get_id();
    requestRewardedAd([&](bool isDone) {
      handled.push_back(isDone);
      onMain = onMain && std::this_thread::get_id() == main;
    });
    ASSERT_EQ(network_->showing(), AdFormat::RewardedVideo);
    frames(replay::framesFor(c.closeAfter));
    EXPECT_TRUE(handled.empty()) << "nothing before it closes";
    for (int i = 0; i < c.clicks; ++i) tap(closeButton());
    frames(2);
    EXPECT_EQ(handled, c.handled);
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(network_->showing());
    EXPECT_EQ(session_->ads().requests().back().outcome, c.outcome);
  }
}

TEST_F(SimulatedAds, AScriptedOutcomeEndsTheNextRewardedAdByItself) {
  struct Case {
    const char* line;
    long closesAfter;  ///< frames after it came up
    bool earned;
  } cases[] = {{"ad reward", 300, true}, {"ad decline", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    boot(1);
    ASSERT_TRUE(play(c.line));
    std::vector<bool> handled;
    requestRewardedAd([&](bool isDone) { handled.push_back(isDone); });
    const long shown = engine().time().frameCount;
    frames(c.closesAfter - 1);
    EXPECT_TRUE(network_->showing());
    frames(1);
    EXPECT_FALSE(network_->showing());
    EXPECT_EQ(handled, std::vector<bool>{c.earned});
    EXPECT_EQ(session_->ads().requests().back().closed, shown + c.closesAfter);
  }
}

TEST_F(SimulatedAds, ALockedStorageOpensAfterTheWatchedAdAsHeadless) {
  boot(3);  // closet 3: storage 1 is locked behind an ad
  ASSERT_TRUE(play("tap @closet\nwait 1.5\ntap @storage:1"));
  Storage& locked = *gm().storages->child(1)->getComponent<Storage>();
  ASSERT_EQ(network_->showing(), AdFormat::RewardedVideo);
  ASSERT_TRUE(play("wait 5.1"));
  EXPECT_EQ(locked.clickBehaviour, StorageClickBehaviour::showAd) << "not before the close";
  tap(closeButton());
  ASSERT_TRUE(play("wait 3"));
  EXPECT_EQ(locked.clickBehaviour, StorageClickBehaviour::moveOut);
  EXPECT_EQ(gm().currentStorage.get(), &locked);
  EXPECT_TRUE(gm().detectingPlacement);
}
