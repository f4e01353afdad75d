// The run's advertising through the real game: the AdManager of the loading scene, its banner
// and app-open ads, the rewarded-ad request every rewarded feature makes, and the interstitial
// that choosing a closet or collecting a reward shows without waiting for it.

#include "services/ad_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/ad_service.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "feedback/toast.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "services/rewarded_ad.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/state_dump.h"
#include "tests/log_capture.h"
#include "tests/session_fixture.h"
#include "tests/temp_folder.h"

namespace {

class AdManagerRun : public SessionTest {
 protected:
  /// Boots the game with `policy` on closet 1; `settle`: plays on until the game scene runs.
  void boot(const char* policy, bool settle = true) {
    ASSERT_NO_FATAL_FAILURE(bootSession(1, policy));
    if (settle) {
      frames(60);
      ASSERT_EQ(engine().scene().index(), 2);
    }
  }

  /// What the game asked for, as the session recorded it.
  const RecordingAds& ads() { return session_->ads(); }
  headless::ScriptedAds& network() { return session_.platform().ads(); }

  /// "format:shown" or "format:not ready" of every request since `mark`, with the outcome of
  /// rewarded ones.
  std::vector<std::string> since(size_t mark) {
    std::vector<std::string> out;
    for (size_t i = mark; i < ads().requests().size(); ++i) {
      const auto& r = ads().requests()[i];
      out.push_back(r.format + (r.ready ? ":shown" : ":not ready") +
                    (r.outcome.empty() ? "" : ":" + r.outcome));
    }
    return out;
  }

  int adManagers() {
    int n = 0;
    for (eng::Component* c : engine().scene().components())
      n += c && dynamic_cast<AdManager*>(c) != nullptr;
    return n;
  }

  std::string toastText() {
    const Toast* toast = Toast::instance.get();
    return toast && toast->toastText ? toast->toastText->text : "";
  }
};

}  // namespace

TEST_F(AdManagerRun, TheLoadingSceneCarriesTheOneAdManagerOfTheRunAndItShowsTheBanner) {
  boot("always", false);
  EXPECT_EQ(engine().scene().index(), 0);
  ASSERT_EQ(adManagers(), 1) << "content/scenes/0.json carries it";
  EXPECT_TRUE(ads().requests().empty()) << "nothing before the service is ready";
  frames(1);
  EXPECT_TRUE(network().initialised());
  ASSERT_EQ(since(0), std::vector<std::string>{"banner:shown"});
  EXPECT_EQ(ads().requests()[0].frame, 1);
  EXPECT_TRUE(network().bannerShown());

  // The game scene replaces the loading scene; the manager stays, and the banner is not asked
  // for again.
  frames(60);
  ASSERT_EQ(engine().scene().index(), 2);
  EXPECT_EQ(adManagers(), 1);
  ASSERT_TRUE(play("tap @closet\nwait 3"));
  EXPECT_EQ(since(0), std::vector<std::string>{"banner:shown"});
}

TEST_F(AdManagerRun, TheBannerWaitsForItsLoadAndNeverComesWhenAdsAreOff) {
  struct Case {
    const char* policy;
    std::string request;
    long shownIn;  ///< the frame it came on screen; -1: never
  } cases[] = {
      // Asked for in frame 1, when the service is ready; loaded 1.5 s (90 frames) later.
      {"banner,load=1.5", "banner:shown", 91},
      {"never", "banner:shown", -1},
      {"off", "banner:not ready", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    boot(c.policy, false);
    long shownIn = -1;
    for (int i = 0; i < 150 && shownIn < 0; ++i) {
      frames(1);
      if (network().bannerShown()) shownIn = frame();
    }
    EXPECT_EQ(since(0), std::vector<std::string>{c.request});
    EXPECT_EQ(shownIn, c.shownIn);
  }
}

TEST_F(AdManagerRun, EveryReturnToTheForegroundAsksForOneAppOpenAdOnTheNextFrame) {
  struct Case {
    const char* what;
    const char* policy;
    const char* script;
    std::vector<std::string> requests;
  } cases[] = {
      {"to the background only", "always", "focus lost\nwait 2", {}},
      {"back again", "always", "focus lost\nwait 1\nfocus gained\nwait 1", {"app-open:shown"}},
      {"twice, at once",
       "always",
       "focus lost\nfocus gained\nfocus lost\nfocus gained\nframes 2",
       {"app-open:shown", "app-open:shown"}},
      {"focus gained while in the foreground", "always", "focus gained\nwait 1", {}},
      {"none loaded", "never", "focus lost\nfocus gained\nframes 2", {"app-open:not ready"}},
      {"ads off", "off", "focus lost\nfocus gained\nframes 2", {"app-open:not ready"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot(c.policy);
    const size_t mark = ads().requests().size();
    ASSERT_TRUE(play(c.script));
    EXPECT_EQ(since(mark), c.requests);
  }

  // The request comes on the frame after the return, handed over by the executor; each change
  // leaves a development line.
  boot("always");
  const LogCapture log;  // after the loading scene has switched development lines off
  const size_t mark = ads().requests().size();
  ASSERT_TRUE(play("focus lost\nfocus gained"));
  const long returned = frame();
  EXPECT_TRUE(since(mark).empty());
  frames(1);
  ASSERT_EQ(since(mark).size(), 1u);
  EXPECT_EQ(ads().requests()[mark].frame, returned + 1);
  EXPECT_EQ(log.of(eng::LogLevel::Dev),
            (std::vector<std::string>{"App State is Background", "App State is Foreground"}));
}

TEST_F(AdManagerRun, TheRewardedRequestPrefersTheVideoAndPreparesOnlyWhenAnAdIsShown) {
  struct Case {
    const char* what;
    const char* policy;
    const char* outcome;  ///< the script's line before the request
    std::vector<std::string> requests;
    std::vector<bool> handled;
    bool toast;
  } cases[] = {
      {"both loaded", "always", "ad reward", {"rewarded-video:shown:reward"}, {true}, false},
      {"both loaded, declined",
       "video,rewarded-interstitial",
       "ad decline",
       {"rewarded-video:shown:decline"},
       {false},
       false},
      {"only a rewarded interstitial",
       "rewarded-interstitial",
       "ad reward",
       {"rewarded-interstitial:shown:reward"},
       {true},
       false},
      {"neither", "interstitial,app-open", "ad reward", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot(c.policy);
    const size_t mark = ads().requests().size();
    ASSERT_TRUE(play(c.outcome));
    std::vector<bool> handled;
    std::vector<std::string> order;
    bool onMain = true;
    const std::thread::id main = std::this_thread::get_id();
    requestRewardedAd(
        [&](bool isDone) {
          handled.push_back(isDone);
          order.push_back("handler");
          onMain = onMain && std::this_thread::get_id() == main;
        },
        [&] { order.push_back("prepare:" + std::to_string(ads().requests().size() - mark)); });
    frames(30);
    EXPECT_EQ(since(mark), c.requests);
    EXPECT_EQ(handled, c.handled);
    EXPECT_TRUE(onMain);
    if (c.toast) {
      EXPECT_TRUE(order.empty()) << "no preparation without an ad";
    } else {
      EXPECT_EQ(order, (std::vector<std::string>{"prepare:0", "handler"}))
          << "the preparation comes before the ad";
    }
    EXPECT_EQ(toastText() == "Ad not Available !", c.toast);
  }
}

TEST_F(AdManagerRun, AnInterstitialBeforeASceneChangeNeverHoldsTheChangeUp) {
  struct Case {
    const char* policy;
    std::vector<std::string> requests;
  } cases[] = {{"always", {"interstitial:shown"}}, {"never", {"interstitial:not ready"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    boot(c.policy);
    const size_t mark = ads().requests().size();
    ASSERT_NE(engine().mainCamera(), nullptr);
    const eng::Handle<eng::Node> level(&engine().mainCamera()->node());
    // As the level selection does it: the ad, then the scene, in one go.
    AdManager::ShowInterstitial();
    engine().loadScene(2);
    frames(1);
    EXPECT_EQ(since(mark), c.requests);
    EXPECT_FALSE(level) << "the scene was replaced at the end of that frame";
    EXPECT_NE(engine().mainCamera(), nullptr);
    EXPECT_EQ(adManagers(), 1);
    EXPECT_NE(toastText(), "Ad not Available !") << "a missing interstitial says nothing";
  }
}

TEST_F(AdManagerRun, TheDumpListsEachRequestWithItsResultAndTheNetworksState) {
  boot("banner,video");
  ASSERT_TRUE(play("ad reward"));
  requestRewardedAd([](bool) {});
  frames(1);
  AdManager::ShowInterstitial();
  const auto dump = nlohmann::json::parse(replay::StateDump::write(engine()));
  const auto& ads = dump["ads"];
  ASSERT_EQ(ads.size(), 3u) << ads;
  EXPECT_EQ(ads[0]["format"], "banner");
  EXPECT_EQ(ads[1]["format"], "rewarded-video");
  EXPECT_EQ(ads[1]["ready"], true);
  EXPECT_EQ(ads[1]["outcome"], "reward");
  EXPECT_EQ(ads[1]["closed"], ads[1]["frame"].get<long>() + 1);
  EXPECT_EQ(ads[2]["format"], "interstitial");
  EXPECT_EQ(ads[2]["ready"], false) << "the policy serves none";
  EXPECT_FALSE(ads[2].contains("closed"));
  const auto& service = dump["adService"];
  EXPECT_EQ(service["mayShowAds"], true);
  EXPECT_EQ(service["initialised"], true);
  EXPECT_EQ(service["formats"]["rewarded-video"], "ready");
  EXPECT_EQ(service["formats"]["interstitial"], "no fill");
  EXPECT_EQ(service["banner"], "shown");
  EXPECT_TRUE(service["showing"].is_null());
}
