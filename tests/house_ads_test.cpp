// The house ad of the settings panel on the real menu canvas: the video of the app to show next,
// made ready while the panel grows in and played after it, a tap that opens the app's store page
// and moves the rotation on once per showing; and a stored index or a video that is not there.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/resources.h"
#include "services/our_ads.h"
#include "tests/log_capture.h"
#include "tests/menu_fixture.h"
#include "tests/probe.h"
#include "tests/temp_folder.h"
#include "values/pref_keys.h"

namespace {

// The helpers look the ad up through the menu afresh on each call, so they need `bootHome` first
// and stay right when a test boots a second time.
class HouseAds : public MenuFixture {
 protected:
  void bootHome() {
    boot(1);
    ASSERT_TRUE(play("wait 0.5"));
  }
  // The ad must sit under the settings panel's first child; the result is dereferenced unchecked.
  OurAds& ad() const {
    return *menu().settingsPanel->child(0)->getComponentInChildren<OurAds>(true);
  }
  const eng::VideoPlayer& player() const { return *ad().videoPlayer; }
  // The default of -1 tells an index that was never written from a stored 0.
  int stored() const { return eng::Prefs::GetInt(PrefKeys::currentAd.name, -1); }
  // `mark` is the size of the opened list taken earlier, so what comes back is the links opened
  // after that moment, in order.
  std::vector<std::string> linksSince(size_t mark) const {
    std::vector<std::string> urls;
    for (size_t i = mark; i < session_->links().opened().size(); ++i)
      urls.push_back(session_->links().opened()[i].url);
    return urls;
  }
  static std::string storePage(const char* app) {
    return std::string("https://play.google.com/store/apps/details?id=") + app;
  }
};

}  // namespace

TEST_F(HouseAds, TheVideoIsReadyWhileThePanelGrowsInAndPlaysOnlyAfterIt) {
  bootHome();
  ASSERT_TRUE(play("press SettingsButton"));
  ASSERT_TRUE(player().clip());
  EXPECT_EQ(player().clip()->path, "CustomAds/0") << "a fresh install shows video 0";
  EXPECT_TRUE(player().isPrepared());
  EXPECT_FALSE(player().isPlaying());
  EXPECT_EQ(ad().node().localScale(), eng::Vec3(0));
  // 1.55 s stays short of the 1.65 s start; the 0.15 s below brings the total to 1.70 s, just past
  // it.
  ASSERT_TRUE(play("wait 1.55"));
  EXPECT_FALSE(player().isPlaying()) << "not before 1.65 s";
  EXPECT_EQ(player().frame(), 0);
  ASSERT_TRUE(play("wait 0.15"));
  EXPECT_TRUE(player().isPlaying());
  EXPECT_EQ(ad().node().localScale(), eng::Vec3(1));
  ASSERT_TRUE(play("wait 1"));
  EXPECT_GT(player().frame(), 0);
}

TEST_F(HouseAds, EveryTapOpensTheAppOnScreenButOnlyTheFirstMovesTheRotationOn) {
  bootHome();
  ASSERT_TRUE(play("press SettingsButton\nwait 2"));
  // Marked after the panel has settled, so the list compared below holds the links of the three
  // taps and nothing earlier.
  const size_t links = session_->links().opened().size();
  ASSERT_TRUE(play("press MoreGames\npress MoreGames\npress MoreGames"));
  // The first tap already stores index 1, yet the later taps must still open the app whose video
  // is on screen.
  EXPECT_EQ(linksSince(links), std::vector<std::string>(3, storePage("com.quorvane.sockquest")));
  EXPECT_EQ(stored(), 1);
  EXPECT_EQ(player().clip()->path, "CustomAds/0") << "the new one comes with the next showing";

  ASSERT_TRUE(play("press CloseSettingsButton\nwait 0.3\npress SettingsButton"));
  EXPECT_EQ(player().clip()->path, "CustomAds/1");
  // The showing just closed had no tap, so the stored index is still 1 and the same clip is loaded
  // again.
  ASSERT_TRUE(play("press CloseSettingsButton\nwait 0.3\npress SettingsButton"));
  EXPECT_EQ(player().clip()->path, "CustomAds/1") << "no tap, the same video again";
}

TEST_F(HouseAds, TheRotationWrapsAfterTheLastAppAndAStrayStoredIndexReadsAsTheFirst) {
  struct Case {
    int storedBefore;
    const char* clip;
    const char* app;
    int storedAfter;
  } cases[] = {
      {3, "CustomAds/3", "com.quorvane.toolbox", 0},
      {9, "CustomAds/0", "com.quorvane.sockquest", 1},   // not one the game wrote
      {-2, "CustomAds/0", "com.quorvane.sockquest", 1},  // nor this
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedBefore);
    // The old session has to end before the test opens the save itself, and the save is closed
    // again so that the boot below can open it with the planted index.
    session_.reset();
    eng::Prefs::open(data_.path());
    eng::Prefs::SetInt(PrefKeys::currentAd.name, c.storedBefore);
    eng::Prefs::close();
    // Capturing starts before the boot, so a warning counts whether it comes at boot or when the
    // panel opens.
    const LogCapture log;
    bootHome();
    ASSERT_TRUE(play("press SettingsButton\nwait 2"));
    EXPECT_EQ(player().clip()->path, c.clip);
    const size_t links = session_->links().opened().size();
    ASSERT_TRUE(play("press MoreGames"));
    EXPECT_EQ(linksSince(links), std::vector<std::string>{storePage(c.app)});
    EXPECT_EQ(stored(), c.storedAfter);
    // Indices 0 to 3 are valid. A stored 3 is therefore used without a warning and wraps to 0
    // after the tap, while 9 and -2 warn, show video 0 and store 1.
    const bool stray = c.storedBefore < 0 || c.storedBefore > 3;
    EXPECT_EQ(log.of(eng::LogLevel::Warn).empty(), !stray);
  }
}

TEST(HouseAd, AMissingVideoIsReportedAndTheAdStillOpensItsStorePage) {
  TempFolder content, data;
  EngineFixture f;
  eng::Resources::setContentRoot(content.path());  // no house-ad videos at all
  ASSERT_TRUE(eng::Prefs::open(data.path()));
  eng::Node* panel = f.node("MoreGames");
  // The tree is put together while inactive, so that the ad wakes with its video player child
  // already in place.
  panel->setActive(false);
  panel->addComponent<OurAds>();
  f.node("AdVideo", panel)->addComponent<eng::VideoPlayer>();
  const LogCapture log;
  panel->setActive(true);
  f.frames(120);
  OurAds& ad = *panel->getComponent<OurAds>();
  EXPECT_EQ(ad.videoPlayer->clip(), nullptr);
  // Exactly one warning is allowed over all 120 frames, so a failed load must not be reported
  // again each frame.
  EXPECT_THAT(log.of(eng::LogLevel::Warn), testing::ElementsAre(testing::HasSubstr("CustomAds/0")));
  EXPECT_TRUE(eng::Resources::contentErrors().empty()) << "not a reason to stop the game";
  ad.OnClickCustomAd();  // no link opener here: nothing opens, nothing breaks
  EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::currentAd.name), 1);
  // The open save and the content root are shared by the whole process; both are put back before
  // the temporary folders go and other tests run.
  eng::Prefs::close();
  eng::Resources::setContentRoot("content");
}
