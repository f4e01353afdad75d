// The headless ad network on a bare engine: that every completion runs exactly once and on the
// main thread whatever became of the show, one full-screen ad at a time, the banner that waits
// for its load, and app-state changes heard on the notifier's thread.

#include "platform/headless/scripted_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/scripted_input.h"
#include "platform/headless/headless_clock.h"

using headless::AdFormat;
using headless::AdPolicy;
using headless::ScriptedAds;

namespace {

/// A network whose ads stay on screen until the test closes them, as a player would.
class HeldAds : public ScriptedAds {
 public:
  using ScriptedAds::close;
  using ScriptedAds::ScriptedAds;
  using ScriptedAds::showNumber;
  std::vector<long> bannersShownIn;  ///< the frames the banner came on screen in

 protected:
  // Does nothing, so the ad stays open until the test calls close() with the show's number.
  void present(AdFormat) override {}
  void presentBanner(eng::BannerPosition, eng::BannerSize) override {
    bannersShownIn.push_back(eng::Engine::current().time().frameCount);
  }
};

/// Counts the calls of one completion and where they ran.
struct Calls {
  int count = 0;
  // Filled by rewarded completions only; plain ones carry no value.
  std::vector<bool> values;
  // The frame of the latest call, or -1 before the first.
  long frame = -1;
  // Stays false once a single call has come in on another thread.
  bool onMain = true;

  // The returned function keeps pointers to this object and the engine, so both must stay in place
  // until the completion has run.
  std::function<void(bool)> rewarded(eng::Engine& engine) {
    return [this, &engine](bool v) {
      ++count;
      values.push_back(v);
      frame = engine.time().frameCount;
      onMain = onMain && std::this_thread::get_id() == mainThread;
    };
  }
  std::function<void()> plain(eng::Engine& engine) {
    return [this, &engine] {
      ++count;
      frame = engine.time().frameCount;
      onMain = onMain && std::this_thread::get_id() == mainThread;
    };
  }
  // Taken where the object is created, which in these tests is the test's own thread.
  std::thread::id mainThread = std::this_thread::get_id();
};

class ScriptedAdsTest : public ::testing::Test {
 protected:
  // Puts a new network in place and returns it with its initialisation finished. A policy that
  // cannot be parsed fails the test but falls back to a default one, so the reference is valid
  // either way.
  template <class Network = ScriptedAds>
  Network& start(const char* policy) {
    std::string why;
    auto p = AdPolicy::parse(policy, &why);
    EXPECT_TRUE(p) << why;
    auto made = std::make_unique<Network>(p.value_or(AdPolicy{}));
    Network& ads = *made;
    // Destroys the network of an earlier start(), so references to that one end here. `ads` stays
    // valid because moving the pointer does not move the object.
    ads_ = std::move(made);
    engine_.setInputSource(&input_);
    ads.initialise({});
    // Initialisation completes on the next frame, and no ad is loaded before that.
    frames(1);
    return ads;
  }
  void frames(long n) { headless::stepFrames(engine_, n); }
  long frame() { return engine_.time().frameCount; }

  eng::Engine engine_;
  eng::ScriptedInput input_;
  // Declared last and so destroyed first, while the engine and its input still exist.
  std::unique_ptr<ScriptedAds> ads_;
};

}  // namespace

TEST_F(ScriptedAdsTest, EveryShowsCompletionRunsOnceOnTheNextFrameWhetherTheAdCameOrNot) {
  struct Case {
    const char* what;
    const char* policy;
    AdFormat format;
    bool scriptedReward;
    // `shown` is whether the show is counted in shows(), `earned` the value a rewarded completion
    // must receive.
    bool shown, earned;
  } cases[] = {
      {"video, reward", "always", AdFormat::RewardedVideo, true, true, true},
      {"video, nothing scripted", "always", AdFormat::RewardedVideo, false, true, false},
      {"rewarded interstitial", "always", AdFormat::RewardedInterstitial, true, true, true},
      {"video not loaded", "interstitial", AdFormat::RewardedVideo, true, false, false},
      {"ads off", "off", AdFormat::RewardedVideo, true, false, false},
      {"interstitial", "always", AdFormat::Interstitial, false, true, false},
      {"interstitial not loaded", "never", AdFormat::Interstitial, false, false, false},
      {"app-open", "always", AdFormat::AppOpen, false, true, false},
      {"app-open not loaded", "never", AdFormat::AppOpen, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedAds& ads = start(c.policy);
    // Without a scripted outcome a rewarded video is still shown, but its completion gets false.
    if (c.scriptedReward) ads.setNextOutcome(true);
    Calls calls;
    // A refused show must answer on the same frame as one that was shown: the one after the
    // request.
    const long asked = frame();
    switch (c.format) {
      case AdFormat::RewardedVideo:
        ads.showRewardedVideo(calls.rewarded(engine_));
        break;
      case AdFormat::RewardedInterstitial:
        ads.showRewardedInterstitial(calls.rewarded(engine_));
        break;
      case AdFormat::Interstitial:
        ads.showInterstitial(calls.plain(engine_));
        break;
      // In this table only the app-open format gets here.
      default:
        ads.showAppOpenAd(calls.plain(engine_));
        break;
    }
    EXPECT_EQ(calls.count, 0) << "never inside the show call";
    // One frame would be enough for the completion; the other two would reveal a second call.
    frames(3);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.frame, asked + 1);
    EXPECT_TRUE(calls.onMain);
    if (headless::isRewarded(c.format)) {
      EXPECT_EQ(calls.values, std::vector<bool>{c.earned});
    }
    EXPECT_EQ(ads.shows(), c.shown ? 1 : 0);
    EXPECT_FALSE(ads.showing()) << "closed";
  }
}

TEST_F(ScriptedAdsTest, AnAdOnScreenKeepsOthersOffItAndEachShowClosesOnce) {
  HeldAds& ads = start<HeldAds>("always");
  Calls video, second, app;
  ads.showRewardedVideo(video.rewarded(engine_));
  // The number names this one show, which lets a later close be matched to it.
  const int show = ads.showNumber();
  EXPECT_FALSE(ads.isRewardedInterstitialReady()) << "one full-screen ad at a time";
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.showRewardedInterstitial(second.rewarded(engine_));
  ads.showAppOpenAd(app.plain(engine_));
  frames(2);
  EXPECT_EQ(second.values, std::vector<bool>{false}) << "refused, yet it hears back once";
  EXPECT_EQ(app.count, 1);
  EXPECT_EQ(video.count, 0) << "still on screen";
  EXPECT_EQ(ads.shows(), 1);

  // The player's close, seen twice (a double click), pays once.
  ads.close(show, true);
  ads.close(show, true);
  // No frame is stepped in between: the completion runs inside close(), and the second close adds
  // no value.
  EXPECT_EQ(video.values, std::vector<bool>{true});
  // A late close of that first ad does not close the next one.
  Calls next;
  ads.showRewardedVideo(next.rewarded(engine_));
  // An outdated number. It must leave the ad now on screen alone, and only the close with the
  // current number ends it.
  ads.close(show, false);
  EXPECT_EQ(next.count, 0);
  ads.close(ads.showNumber(), false);
  EXPECT_EQ(next.values, std::vector<bool>{false});
}

TEST_F(ScriptedAdsTest, InitialisationEndsOnTheNextFrameAndOnlyThenDoAdsLoad) {
  std::string why;
  // Built by hand because start() already steps the frame that this test needs to look at first.
  ScriptedAds ads(*AdPolicy::parse("always", &why));
  Calls ready;
  ads.initialise(ready.plain(engine_));
  EXPECT_FALSE(ads.isInterstitialReady());
  frames(1);
  EXPECT_EQ(ready.count, 1);
  EXPECT_TRUE(ready.onMain);
  EXPECT_TRUE(ads.initialised());
  EXPECT_TRUE(ads.isInterstitialReady());
  // Further frames must not run the completion again.
  frames(5);
  EXPECT_EQ(ready.count, 1);
}

TEST_F(ScriptedAdsTest, TheBannerComesOnScreenOnceItHasLoaded) {
  struct Case {
    const char* policy;
    // With "always" the banner comes in the frame of the request itself; with load=1 it is
    // expected 60 frames later.
    long shownAfter;  ///< frames after the request; -1: never
  } cases[] = {{"always", 0}, {"banner,load=1", 60}, {"never", -1}, {"off", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    HeldAds& ads = start<HeldAds>(c.policy);
    const long asked = frame();
    ads.showBanner(eng::BannerPosition::Bottom, eng::BannerSize::Adaptive);
    // Twice the longest expected delay, so a banner that has not come by then counts as never
    // shown.
    frames(120);
    EXPECT_EQ(ads.bannerShown(), c.shownAfter >= 0);
    // Compares the whole list, so a banner presented twice fails as well as one presented in the
    // wrong frame.
    EXPECT_EQ(ads.bannersShownIn,
              c.shownAfter < 0 ? std::vector<long>{} : std::vector<long>{asked + c.shownAfter});
  }
}

TEST_F(ScriptedAdsTest, AppStateChangesAreHeardOffTheMainThreadAndTheirWorkRunsOnItNextFrame) {
  ScriptedAds& ads = start("always");
  struct Heard {
    eng::AppState state;
    bool onMain;
  };
  std::vector<Heard> heard;
  std::vector<long> ranAt;
  bool ranOnMain = true;
  const std::thread::id main = std::this_thread::get_id();
  // The listener runs on the notifier's thread and notes only the state and where it was called;
  // what needs the engine is passed on to the main thread.
  ads.subscribeAppState([&](eng::AppState state) {
    heard.push_back({state, std::this_thread::get_id() == main});
    // `ranAt` and `ranOnMain` are touched only by this inner work, which runs between the test's
    // own steps on the main thread.
    ads.runOnMainThread([&] {
      ranAt.push_back(engine_.time().frameCount);
      ranOnMain = ranOnMain && std::this_thread::get_id() == main;
    });
  });

  input_.focus(true);  // already in the foreground: no change
  frames(1);
  EXPECT_TRUE(heard.empty());
  // The frame the next step will run, in which the loss of focus is noticed.
  const long lost = frame() + 1;
  input_.focus(false);
  frames(1);
  // Focus is already lost, so this reports no change and adds no entry.
  input_.focus(false);
  frames(1);
  input_.focus(true);
  // One frame to notice the change and one for the work handed over.
  frames(2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].state, eng::AppState::Background);
  EXPECT_EQ(heard[1].state, eng::AppState::Foreground);
  EXPECT_FALSE(heard[0].onMain);
  EXPECT_FALSE(heard[1].onMain);
  // If the focus is lost in frame 10, its work runs in frame 11. Frame 11 also brings the repeated
  // loss, frame 12 the return, and the work for that runs in frame 13.
  EXPECT_EQ(ranAt, (std::vector<long>{lost + 1, lost + 3}));
  EXPECT_TRUE(ranOnMain);
}
