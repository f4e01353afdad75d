// The level-complete screen on the real menu canvas: the gauge, the base reward, the stars, the
// needle and its multiplier, collecting and multiplying (ads earned, declined, not ready), and
// the move on to the next closet with the screen put back as it was.

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/tweener.h"
#include "feedback/toast.h"
#include "tests/menu_fixture.h"
#include "tests/wal_commits.h"
#include "values/pref_keys.h"

namespace {

// Fixture of the level-complete tests, adding to MenuFixture the reads and moves they share. The
// helpers go through menu() and needle() at each call and keep no pointers, so a test that boots
// again inside its loop reads the screen of the current session.
class LevelComplete : public MenuFixture {
 protected:
  // The fill is the first child of star slot `i`, with `i` from 0 to 2. Its scale tells whether
  // the star was earned: 0 before or without the pop, 1.1 after it.
  eng::Node& starFill(int i) const { return *menu().stars->child(i)->child(0); }
  // Euler z in degrees, where a lean to the negative side may read as a large angle: -87 comes
  // back as 273. Callers that want the distance from upright have to fold it.
  float needleAngle() const { return needle().localEulerAngles().z; }
  int stored(const PrefKey& key) const { return eng::Prefs::GetInt(key.name, key.intDefault); }

  /// Holds the needle at `degrees` from upright and lets its reader see it.
  void holdNeedle(float degrees) {
    // The swing has to be stopped first, or its tween would write its own angle over the one set
    // here. The single frame afterwards lets the needle's reader update the multiplier before a
    // test presses a button.
    eng::Tweener::stop(needle());
    needle().setLocalEulerAngles({0, 0, degrees});
    frames(1);
  }

  std::filesystem::path store() const { return data_.path() / eng::Prefs::kFileName; }
  /// The integer under `key` as a connection of the test's own reads the store's file (-1: none).
  int storedSideways(std::string_view key) const {
    // A second, read-only connection sees committed data alone, so a value the game still holds in
    // memory or in an open transaction does not show up here.
    sqlite3* db = nullptr;
    sqlite3_open_v2(store().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    // The key is a string_view without a guaranteed terminator, so its length is passed along.
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // A failed open or prepare leaves the statement null, and stepping that does not return
    // SQLITE_ROW, so it also ends in -1.
    const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is still open.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
  }
};

}  // namespace

TEST_F(LevelComplete, TheLoadingSceneMakesOneWiredMenuCanvasThatOutlivesTheScenes) {
  boot(1);
  eng::Node* canvas = GlobalValues::menuCanvas.get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->activeInHierarchy()) << "the level brings it up";
  const MainMenu& m = menu();
  EXPECT_TRUE(m.shopPanel && m.levelCompletePanel && m.waterFill && m.waterFillText && m.stars &&
              m.needle && m.rewardAmount && m.collectRewardBtn && m.multiplyRewardBtn &&
              m.coinsManager);
  EXPECT_EQ(m.stars->childCount(), 3);
  EXPECT_FALSE(m.levelCompletePanel->activeSelf());
  EXPECT_FALSE(m.shopPanel->activeSelf());
  EXPECT_EQ(getButton().node().localScale(), eng::Vec3(0)) << "the first screen grows it in too";
  const CoinsManager& c = coins();
  ASSERT_TRUE(c.coinsText && c.coinsIcon && c.animatedCoins);
  EXPECT_GT(c.animatedCoins->childCount(), 0);
  EXPECT_EQ(c.coinsPositions.size(), static_cast<size_t>(c.animatedCoins->childCount()));

  // A handle tests false once its object is gone, which is how the test knows that the scene
  // really was replaced and not just kept.
  const eng::Handle<GameManager> first = level();
  menu().LoadNextLevel();
  frames(2);
  menu().LoadNextLevel();
  frames(2);
  ASSERT_FALSE(first) << "the scene was replaced";
  int canvases = 0;
  // Comparing the pointer alone would miss a second canvas made beside the first, so the scene
  // roots are counted by name after two further loads.
  for (const auto& root : session_->engine().scene().roots())
    canvases += root->name == "MenuCanvas";
  EXPECT_EQ(canvases, 1);
  EXPECT_EQ(GlobalValues::menuCanvas.get(), canvas);
}

TEST_F(LevelComplete, TheGaugeFillsToTheAccuracyAfterHalfASecond) {
  // The label cuts the percentage: 0.456 shows 45%, not 46%. The float 29.0f / 100 lies slightly
  // below 0.29, so a plain cut of its exact product with 100 would show 28%.
  struct Case {
    float accuracy;
    const char* label;
  } cases[] = {{1, "100%"}, {0.456f, "45%"}, {29.0f / 100, "29%"}, {0, "0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    boot(1);
    finishLevel(c.accuracy, 0);
    // At 0.45 s the gauge must still stand at its start; the next 1.6 s carry the clock to 2.05 s,
    // when it has finished filling.
    seconds(0.45);
    EXPECT_EQ(menu().waterFillText->text, "0%");
    EXPECT_EQ(menu().waterFill->sizeDelta.y, 0);
    seconds(1.6);
    EXPECT_EQ(menu().waterFillText->text, c.label);
    // A full gauge is 590 high, and the height follows the uncut accuracy: 0.456 gives 269.04
    // although the label says 45%.
    EXPECT_FLOAT_EQ(menu().waterFill->sizeDelta.y, c.accuracy * 590);
  }
}

TEST_F(LevelComplete, TheBaseRewardComesFromTheClosetJustFinished) {
  // The rewards follow 10 + 5 * (closet / 5) in whole numbers: closet 4 gives 10, closet 5 gives
  // 15, closet 12 gives 20 and closet 74 gives 80.
  struct Case {
    int closet, reward;
  } cases[] = {{0, 10}, {4, 10}, {5, 15}, {12, 20}, {74, 80}};
  // One boot serves all the cases, because the reward is expected to follow the current closet
  // number and not the closet that was loaded.
  boot(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closet);
    GlobalValues::setCurrentCloset(c.closet);
    finishLevel(1, 3);
    frames(1);
    EXPECT_EQ(getLabel(), "Get " + std::to_string(c.reward));
    EXPECT_EQ(menu().rewardMultiplier, 2) << "the needle starts at -87 degrees";
    EXPECT_EQ(menu().rewardAmount->text, std::to_string(2 * c.reward));
  }
}

TEST_F(LevelComplete, EachEarnedStarPopsHalfASecondApartWithItsSoundAndPulse) {
  for (int stars = 0; stars <= 3; ++stars) {
    SCOPED_TRACE(stars);
    boot(1);
    // Sounds and pulses are counted from marks taken after the boot, so nothing from before the
    // screen opened is taken for a star.
    const size_t sounds = soundMark();
    const size_t pulseMark = pulses().size();
    const long opened = frame();
    finishLevel(1, stars);
    seconds(2.5);
    const std::vector<long> starSounds = soundFrames(sounds, "star");
    ASSERT_EQ(starSounds.size(), static_cast<size_t>(stars));
    ASSERT_EQ(pulses().size() - pulseMark, static_cast<size_t>(stars));
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(starFill(i).localScale().x, i < stars ? 1.1f : 0) << i;
      if (i >= stars) continue;
      // At 60 frames a second the stars are due at frames 30, 60 and 90 after opening, give or
      // take one.
      EXPECT_NEAR(starSounds[i] - opened, 30 + 30 * i, 1) << i;
      const auto& pulse = pulses()[pulseMark + i];
      EXPECT_EQ(pulse.frame, starSounds[i]);
      EXPECT_FLOAT_EQ(pulse.intensity, 0.05f);
      EXPECT_FLOAT_EQ(pulse.sharpness, 0.05f);
    }
  }
}

TEST_F(LevelComplete, TheNeedleSwingsThroughUprightAndItsReaderFollowsTheDial) {
  boot(1);
  GlobalValues::setCurrentCloset(10);  // base 20
  finishLevel(1, 3);
  std::vector<int> seen;
  float widest = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float z = needleAngle();
    // Folds the angle into a distance from upright, the same on both sides: 273 becomes 87, and 15
    // stays 15.
    const float deviation = z > 180 ? 360 - z : z;
    widest = std::max(widest, deviation);
    // The zones are half open: just under 20 degrees pays four times, exactly 20 already pays
    // three times, and from 60 on it is two times.
    const int expected = deviation < 20 ? 4 : deviation < 60 ? 3 : 2;
    ASSERT_EQ(menu().rewardMultiplier, expected) << "at " << z;
    ASSERT_EQ(menu().rewardAmount->text, std::to_string(20 * expected));
    // Repeated readings are dropped, so the 120 frames shrink to the order in which the needle
    // crossed the zones.
    if (seen.empty() || seen.back() != expected) seen.push_back(expected);
  }
  EXPECT_NEAR(widest, 87, 0.01) << "between -87 and 87 degrees";
  // 0.75 s a side: over, back, and most of the way over again in 2 s.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 3, 2, 3, 4, 3, 2, 3, 4, 3}));
}

TEST_F(LevelComplete, TheMultipliedRewardIsTheBaseTimesTheZoneUnderTheNeedle) {
  // Both signs of a lean pay the same. With base 15, a lean of 15 degrees gives 4 * 15 = 60, 40
  // degrees gives 45 and 70 degrees gives 30.
  struct Case {
    float degrees;
    int paid;  ///< base 15
  } cases[] = {{15, 60}, {-15, 60}, {40, 45}, {70, 30}, {-70, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // Closet 5 is the first with a base reward of 15, and it makes closet 6 the one to be loaded
    // afterwards.
    boot(5);
    const int before = CoinsManager::Coins();
    finishLevel(1, 3);
    frames(1);
    holdNeedle(c.degrees);
    const size_t ads = adMark();
    ASSERT_TRUE(play("ad reward\npress MultiplyRewardButton\nframes 1"));  // the ad closes
    EXPECT_EQ(CoinsManager::Coins(), before + c.paid);
    EXPECT_EQ(adsSince(ads), std::vector<std::string>{"rewarded-video:reward"})
        << "no interstitial after a rewarded ad";
    EXPECT_FALSE(rewardButtonsUsable());
    // The handle is taken after the payment, and the checks at 1.9 s and 2.1 s enclose the 2 s
    // delay from both sides.
    const eng::Handle<GameManager> playing = level();
    seconds(1.9);
    EXPECT_TRUE(playing);
    seconds(0.2);
    EXPECT_FALSE(playing) << "the next closet loads 2 s after the payment";
    EXPECT_EQ(GlobalValues::CurrentCloset(), 6);
  }
}

TEST_F(LevelComplete, ADeclinedAdGivesTheButtonsBackWithTheNeedleFrozenAndPaysNothing) {
  boot(1);
  finishLevel(1, 3);
  seconds(2.3);
  ASSERT_TRUE(play("ad decline\npress MultiplyRewardButton\nframes 1"));
  const float frozen = needleAngle();
  const int multiplier = menu().rewardMultiplier;
  EXPECT_EQ(adsSince(0).back(), "rewarded-video:decline");
  seconds(3);
  EXPECT_EQ(needleAngle(), frozen);
  EXPECT_EQ(menu().rewardMultiplier, multiplier);
  EXPECT_TRUE(rewardButtonsUsable());
  EXPECT_EQ(CoinsManager::Coins(), 0);
  EXPECT_EQ(GlobalValues::CurrentCloset(), 1) << "the level waits for the player";
  EXPECT_TRUE(GlobalValues::IsPanelActive);

  // Declining must leave the screen fully usable, so the same visit can still end with the plain
  // reward.
  ASSERT_TRUE(play("press CollectRewardButton"));
  EXPECT_EQ(CoinsManager::Coins(), 10) << "the base reward can still be collected";
}

TEST_F(LevelComplete, WithNoRewardedAdReadyAToastSaysSoAndTheNeedleSwingsOn) {
  // An interstitial is the one format ready here. It must not stand in for a rewarded ad, hence
  // the empty request list below.
  boot(1, "interstitial");
  finishLevel(1, 3);
  seconds(2.3);
  const size_t ads = adMark();
  ASSERT_TRUE(play("press MultiplyRewardButton"));
  ASSERT_NE(Toast::instance.get(), nullptr);
  EXPECT_EQ(Toast::instance->message, "Ad not Available !");
  EXPECT_EQ(Toast::instance->toastDuration, 2);
  EXPECT_TRUE(adsSince(ads).empty());
  const float at = needleAngle();
  frames(5);
  EXPECT_NE(needleAngle(), at);
  EXPECT_TRUE(rewardButtonsUsable());
  EXPECT_EQ(CoinsManager::Coins(), 0);
}

TEST_F(LevelComplete, ARewardedVideoIsPreferredToARewardedInterstitial) {
  struct Case {
    const char* ready;
    const char* shown;
  } cases[] = {{"video,rewarded-interstitial", "rewarded-video:reward"},
               {"rewarded-interstitial", "rewarded-interstitial:reward"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ready);
    boot(1, c.ready);
    const int before = CoinsManager::Coins();
    finishLevel(1, 3);
    seconds(0.5);
    const size_t ads = adMark();
    ASSERT_TRUE(play("ad reward\npress MultiplyRewardButton\nframes 1"));
    EXPECT_EQ(adsSince(ads), std::vector<std::string>{c.shown});
    // The needle is not held in this test, so the expected payment is worked out from whatever
    // multiplier the menu shows.
    EXPECT_EQ(CoinsManager::Coins(), before + 10 * menu().rewardMultiplier);
  }
}

TEST_F(LevelComplete, CollectingPaysOnceShowsAnInterstitialAndResetsTheScreenForTheNextCloset) {
  boot(1);
  // Starting from 7 shows that the payment is added to the balance and does not replace it: 7 + 10
  // = 17.
  eng::Prefs::SetInt(PrefKeys::Coins.name, 7);
  finishLevel(1, 3);
  seconds(1.6);
  EXPECT_GT(getButton().node().localScale().x, 0);
  EXPECT_LT(getButton().node().localScale().x, 1) << "it grows in from 1.5 s to 2 s";
  seconds(0.5);
  EXPECT_EQ(getButton().node().localScale(), eng::Vec3(1));
  const size_t ads = adMark();
  const size_t sounds = soundMark();
  const int sessions = GlobalValues::currentSessionCount;
  ASSERT_TRUE(play("press CollectRewardButton"));
  EXPECT_EQ(CoinsManager::Coins(), 17) << "stored at once";
  EXPECT_EQ(soundFrames(sounds, "click").size(), 1u);
  EXPECT_EQ(adsSince(ads), std::vector<std::string>{"interstitial"});
  EXPECT_FALSE(rewardButtonsUsable());
  // Both buttons are pressed again during the 2 s before the next closet loads, when a second
  // payment or a second ad would still be possible.
  ASSERT_TRUE(play("press CollectRewardButton\npress MultiplyRewardButton"));
  EXPECT_EQ(CoinsManager::Coins(), 17) << "a second press pays nothing";
  EXPECT_EQ(adsSince(ads).size(), 1u);

  const eng::Handle<GameManager> playing = level();
  seconds(2.1);
  ASSERT_FALSE(playing);
  // Had the extra presses started a load of their own, the number would have moved on beyond 2.
  EXPECT_EQ(GlobalValues::CurrentCloset(), 2) << "loaded once";
  EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::closetUnlocked.forCloset(2)), 1);
  EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::StarsEarned.forCloset(1)), 3);
  EXPECT_FALSE(GlobalValues::IsPanelActive);
  EXPECT_EQ(GlobalValues::currentSessionCount, sessions + 1);
  EXPECT_EQ(coinsShown(), "17");

  // Everything the screen changed is back as it was.
  const MainMenu& m = menu();
  EXPECT_FALSE(m.levelCompletePanel->activeSelf());
  EXPECT_EQ(getButton().node().localScale(), eng::Vec3(0));
  EXPECT_EQ(multiplyButton().node().localScale(), eng::Vec3(1));
  EXPECT_FALSE(eng::Tweener::isTweening(multiplyButton().node()));
  EXPECT_FALSE(eng::Tweener::isTweening(needle()));
  EXPECT_TRUE(getButton().interactable && multiplyButton().interactable);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(starFill(i).localScale(), eng::Vec3(0)) << i;
  EXPECT_EQ(m.waterFillText->text, "0%");
  EXPECT_EQ(m.waterFill->sizeDelta.y, 0);
  const CoinsManager& c = coins();
  for (int i = 0; i < c.animatedCoins->childCount(); ++i) {
    const eng::Node& sprite = *c.animatedCoins->child(i);
    EXPECT_FALSE(sprite.activeSelf()) << i;
    EXPECT_EQ(sprite.localPosition(), c.coinsPositions[i]) << i;
    EXPECT_EQ(sprite.localScale(), eng::Vec3(1.35f)) << i;
  }
  const int multiplier = m.rewardMultiplier;
  // The needle is put in a zone other than the one last read: 70 degrees (2) when the multiplier
  // is 4, otherwise upright (4). A reader still running would therefore change the value.
  needle().setLocalEulerAngles({0, 0, multiplier == 4 ? 70.0f : 0.0f});
  frames(1);
  EXPECT_EQ(m.rewardMultiplier, multiplier) << "the needle reader has stopped";

  // The next closet's screen runs like the first.
  finishLevel(0.5f, 1);
  seconds(2.1);
  EXPECT_EQ(getButton().node().localScale(), eng::Vec3(1));
  EXPECT_EQ(m.waterFillText->text, "50%");
  EXPECT_EQ(getLabel(), "Get 10");
}

TEST_F(LevelComplete, ALineSaysHowManyItemsWerePlacedTheShareTheStarsComeFrom) {
  // Closet 1 left at ten of its fifteen items (the drawer and the egg tray filled), then the
  // next button: two stars, and the screen says what earned them.
  boot(1);
  // The script plays through real taps and swipes, so the count comes from items actually placed.
  // The last wait leaves time for the end sequence and for both stars to pop.
  ASSERT_TRUE(play(R"(tap @closet
wait 1.5
tap @storage:0
wait 1.5
tap @basket:0
swipe @cell:0:0,0,0 @cell:0:2,0,0 0.5
swipe @cell:0:0,0,1 @cell:0:2,0,1 0.5
wait 0.5
tap @hud:back
wait 1.5
tap @storage:1
wait 1.5
tap @basket:1
swipe @cell:1:0,0,0 @cell:1:2,0,0 0.5
swipe @cell:1:0,0,1 @cell:1:2,0,1 0.5
wait 0.5
tap @hud:next
wait 6)"));
  const MainMenu& m = menu();
  ASSERT_TRUE(m.levelCompletePanel->activeInHierarchy());
  ASSERT_NE(m.itemsPlacedText, nullptr);
  EXPECT_TRUE(m.itemsPlacedText->node().activeInHierarchy());
  EXPECT_EQ(m.itemsPlacedText->text, "10 of 15 items placed");
  // Ten of fifteen is 66.67 percent, cut to 66.
  EXPECT_EQ(m.waterFillText->text, "66%");
  EXPECT_EQ(starFill(1).localScale(), eng::Vec3(1.1f)) << "two stars";
  EXPECT_EQ(starFill(2).localScale(), eng::Vec3(0));

  ASSERT_TRUE(play("press CollectRewardButton\nwait 2.1"));
  EXPECT_EQ(GlobalValues::CurrentCloset(), 2);
  EXPECT_EQ(m.itemsPlacedText->text, "") << "the next screen says its own count";
}

TEST_F(LevelComplete, TheStoredStarsOfAClosetNeverGoDown) {
  // The larger of the stored and the earned number stays: 1 earned over 3 stored keeps 3, while 2
  // over 1 raises it to 2.
  struct Case {
    int stored, earned, kept;
  } cases[] = {{3, 1, 3}, {1, 2, 2}, {0, 0, 0}, {2, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.earned));
    boot(4);
    eng::Prefs::SetInt(PrefKeys::StarsEarned.forCloset(4), c.stored);
    // The stars are set straight on the level's animations, from where LoadNextLevel takes them.
    // The result is read without running a frame, so storing must happen within the call.
    level()->animations->starsEarned = c.earned;
    menu().LoadNextLevel();
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::StarsEarned.forCloset(4)), c.kept);
  }
}

TEST_F(LevelComplete, TheClosetAfterTheLastIsClosetOneInTheGameScene) {
  // The number goes up by one, except that 74 wraps to 1 and not to 0.
  struct Case {
    int finished, next;
  } cases[] = {{74, 1}, {0, 1}, {5, 6}};
  boot(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finished);
    GlobalValues::setCurrentCloset(c.finished);
    menu().LoadNextLevel();
    frames(2);
    EXPECT_EQ(GlobalValues::CurrentCloset(), c.next);
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::closetUnlocked.forCloset(c.next)), 1);
    EXPECT_EQ(session_->engine().scene().index(), 2);
    ASSERT_NE(level(), nullptr);
  }
}

TEST_F(LevelComplete, ASkippedLevelLoadsTheNextClosetOnceWithoutTheScreen) {
  boot(3);
  // One star is already stored, so the 2 expected later proves that skipping records a better
  // result too.
  eng::Prefs::SetInt(PrefKeys::StarsEarned.forCloset(3), 1);
  level()->animations->starsEarned = 2;
  const eng::Handle<GameManager> playing = level();
  // Two skip requests, the second while the first's next level is on its way.
  ASSERT_TRUE(play("ad reward"));
  level()->WatchAdToSkipLevel();
  frames(5);
  ASSERT_TRUE(play("ad reward"));
  level()->WatchAdToSkipLevel();
  frames(1);
  EXPECT_FALSE(menu().levelCompletePanel->activeSelf());
  EXPECT_TRUE(playing);
  // Six frames and 0.15 s make 0.25 s since the first request, just past the 0.2 s delay.
  seconds(0.15);
  ASSERT_FALSE(playing) << "0.2 s after the first ad";
  EXPECT_EQ(GlobalValues::CurrentCloset(), 4);
  EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::StarsEarned.forCloset(3)), 2);
  EXPECT_EQ(CoinsManager::Coins(), 0);
  seconds(1);
  EXPECT_EQ(GlobalValues::CurrentCloset(), 4) << "the second skip did not load another";
}

TEST_F(LevelComplete, APaymentStoresTheStarsAndTheNextClosetWithTheCoinsInOneTransaction) {
  struct Case {
    const char* what;
    const char* press;
    int paid;  ///< base 10, the needle frozen at its first reading (2)
  } cases[] = {
      {"collected", "press CollectRewardButton", 10},
      {"multiplied", "ad reward\npress MultiplyRewardButton\nframes 1", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot(1);
    eng::Prefs::SetInt(PrefKeys::Coins.name, 5);
    finishLevel(1, 3);
    seconds(2.1);
    // After 2.1 s the needle has swung on, so for the multiplied case it is put back at -87, where
    // the multiplier is 2 and the payment 20.
    if (std::string(c.press).starts_with("ad")) holdNeedle(-87);
    // Counting commits in the write-ahead log shows that coins, stars and the next closet are
    // written together. With separate commits, a stop in between could keep the coins and lose the
    // progress.
    const int commits = walCommits(store());
    ASSERT_TRUE(play(c.press));
    EXPECT_EQ(walCommits(store()) - commits, 1);
    // As another program (the next launch) reads the file now, before the next closet loads.
    EXPECT_EQ(storedSideways(PrefKeys::Coins.name), 5 + c.paid);
    EXPECT_EQ(storedSideways(PrefKeys::StarsEarned.forCloset(1)), 3);
    EXPECT_EQ(storedSideways(PrefKeys::CurrentCloset.name), 2);
    EXPECT_EQ(storedSideways(PrefKeys::closetUnlocked.forCloset(2)), 1);
    // Until the next closet loads, the level on screen is still closet 1's.
    const size_t events = session_->analytics().events().size();
    // The stored closet is already 2 at this point, yet the event must name closet 1, the one
    // still on screen.
    ASSERT_TRUE(play("focus lost\nfocus gained"));
    ASSERT_GT(session_->analytics().events().size(), events);
    EXPECT_EQ(session_->analytics().events()[events].text,
              "Tidy Closet:1.0.0:Focus Loose:1:With Accuracy 0");
    EXPECT_EQ(level()->closetNumber, 1);
    const eng::Handle<GameManager> playing = level();
    seconds(2.1);
    EXPECT_FALSE(playing);
    // The payment has already stored closet 2, so the load that follows must not count up once
    // more to 3.
    EXPECT_EQ(GlobalValues::CurrentCloset(), 2) << "advanced once";
    EXPECT_EQ(CoinsManager::Coins(), 5 + c.paid);
  }
}
