// The coin balance on the real menu canvas: every payment stored before its animation, the
// counter's count-up in ten steps, the coin burst into the counter's icon; and the shop panel
// with its 100-coin rewarded offer.

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/tweener.h"
#include "feedback/toast.h"
#include "tests/log_capture.h"
#include "tests/menu_fixture.h"
#include "values/pref_keys.h"

namespace {

// Gives the tests a way to watch the counter frame by frame. They pay through AddCoins, a scripted
// ad or a level's reward, then compare two things that move apart: the stored balance, which
// changes at once, and the counter's text, which catches up over the following frames. Each case
// boots its own game, and a balance the game should find at its start is written to the prefs
// before that boot.
class CoinsAndShop : public MenuFixture {
 protected:
  /// Every value the counter shows, in order, from now until it has been still for 2 s.
  std::vector<std::string> counterValues() {
    // The list starts with the value shown now, so a counter that never moves gives one entry, not
    // none.
    std::vector<std::string> shown{coinsShown()};
    // 120 frames are 2 s at 60 frames a second. The window has to be longer than the second the
    // count-up waits, or the list would end before the first step.
    for (int still = 0; still < 120; ++still) {
      frames(1);
      if (coinsShown() != shown.back()) {
        shown.push_back(coinsShown());
        // Each change starts the quiet period again, so the loop ends only once the counter has
        // settled.
        still = 0;
      }
    }
    return shown;
  }
  // The steps are offsets from the old balance, not differences between neighbours: counts(30, {4,
  // 8}) gives "30", "34", "38".
  static std::vector<std::string> counts(int from, std::vector<int> steps) {
    std::vector<std::string> out{std::to_string(from)};
    for (int s : steps) out.push_back(std::to_string(from + s));
    return out;
  }
  bool anyCoinSpriteShown() const {
    for (const auto& sprite : coins().animatedCoins->children())
      if (sprite->activeSelf()) return true;
    return false;
  }
};

}  // namespace

TEST_F(CoinsAndShop, APaymentIsStoredAtOnceAndCountedUpInTenSteps) {
  struct Case {
    int paid;
    // Nine equal steps of a tenth, rounded down, then the exact sum: 45 gives steps of 4 up to 36,
    // and the tenth adds the remaining 9. For 5 the tenth is 0, so the only change seen is the
    // last.
    std::vector<int> steps;  ///< what the counter adds to the old balance, step by step
  } cases[] = {
      {45, {4, 8, 12, 16, 20, 24, 28, 32, 36, 45}},
      {5, {5}},  // nine steps of nothing, then the payment
      {100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paid);
    boot(1);
    eng::Prefs::SetInt(PrefKeys::Coins.name, 30);
    coins().reset();
    // The balance was written straight to the prefs after the boot, so the text is set by hand to
    // the same 30 the count-up starts from.
    coins().coinsText->text = "30";
    coins().AddCoins(c.paid);
    EXPECT_EQ(CoinsManager::Coins(), 30 + c.paid) << "stored before anything moves";
    EXPECT_EQ(coinsShown(), "30");
    seconds(1);
    EXPECT_EQ(coinsShown(), "30") << "the count-up waits a second";
    EXPECT_EQ(counterValues(), counts(30, c.steps));
    // The count-up only changes the display; a second look at the balance shows that it did not
    // pay again.
    EXPECT_EQ(CoinsManager::Coins(), 30 + c.paid);
  }
}

TEST_F(CoinsAndShop, TheCoinsBurstOutThenFlyIntoTheCounterWithTheCoinsSound) {
  boot(1);
  const CoinsManager& c = coins();
  const int n = c.animatedCoins->childCount();
  const size_t sounds = soundMark();
  const long paidAt = frame();
  coins().AddCoins(10);
  // No frame has run since AddCoins, so the call itself must have shown the sprites and gathered
  // them at the centre.
  for (int i = 0; i < n; ++i) {
    const eng::Node& sprite = *c.animatedCoins->child(i);
    EXPECT_TRUE(sprite.activeSelf()) << i;
    EXPECT_EQ(sprite.localPosition(), eng::Vec3(0)) << "every coin starts at the burst's centre";
  }
  seconds(1);
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(c.animatedCoins->child(i)->localPosition(), c.coinsPositions[i]) << "spread out";
  seconds(1);
  // World positions are compared here, because a sprite's local position is relative to
  // animatedCoins and not to the icon.
  const eng::Vec3 icon = c.coinsIcon->position();
  for (int i = 0; i < n; ++i) {
    const eng::Node& sprite = *c.animatedCoins->child(i);
    EXPECT_TRUE(sprite.activeSelf()) << i;
    EXPECT_NEAR(sprite.position().x, icon.x, 0.01) << i;
    EXPECT_NEAR(sprite.position().y, icon.y, 0.01) << i;
    EXPECT_EQ(sprite.localScale(), eng::Vec3(1)) << i;
  }
  const std::vector<long> coinsSound = soundFrames(sounds, "coins");
  ASSERT_EQ(coinsSound.size(), 1u);
  // 66 frames at 60 a second are 1.1 s; one frame either way is allowed for rounding.
  EXPECT_NEAR(coinsSound[0] - paidAt, 66, 1) << "1.1 s after the payment";

  // The flight leaves the sprites shown, on the icon and at scale 1. A reset must hide them and
  // restore both the spread positions and the 1.35 scale.
  coins().reset();
  for (int i = 0; i < n; ++i) {
    const eng::Node& sprite = *c.animatedCoins->child(i);
    EXPECT_FALSE(sprite.activeSelf());
    EXPECT_EQ(sprite.localPosition(), c.coinsPositions[i]);
    EXPECT_EQ(sprite.localScale(), eng::Vec3(1.35f));
  }
}

TEST_F(CoinsAndShop, ThePaymentSurvivesASceneChangeMidCount) {
  boot(1);
  coins().AddCoins(40);
  // One second of waiting and 0.2 s of counting, so the scene changes between two steps.
  seconds(1.2);  // part of the way up
  menu().LoadNextLevel();
  EXPECT_EQ(counterValues().back(), "40") << "the counter lives on the menu canvas";
  EXPECT_EQ(CoinsManager::Coins(), 40);
}

TEST_F(CoinsAndShop, TheShopOpensOverTheLevelAndClosesWithAClick) {
  boot(1);
  const size_t sounds = soundMark();
  // The closet's screen point is taken before the shop opens, so the tap under the panel lands
  // where it would otherwise open the closet.
  const std::string closet = pointOf("@closet");
  ASSERT_TRUE(play("press ShopButton"));
  EXPECT_TRUE(menu().shopPanel->activeInHierarchy());
  EXPECT_EQ(menu().currentPanel.get(), menu().shopPanel.get());
  EXPECT_TRUE(GlobalValues::IsPanelActive);
  EXPECT_EQ(soundFrames(sounds, "click").size(), 1u);
  ASSERT_TRUE(play("tap " + closet + "\nwait 1.5"));
  EXPECT_FALSE(level()->isClosetOpen) << "the closet ignores touches under a panel";

  ASSERT_TRUE(play("press CloseShopButton"));
  EXPECT_FALSE(GlobalValues::IsPanelActive) << "cleared as the panel starts to close";
  ASSERT_TRUE(play("wait 0.15"));
  EXPECT_FALSE(menu().shopPanel->activeSelf());
  EXPECT_EQ(soundFrames(sounds, "click").size(), 2u);
  // The same tap with the same wait now opens the closet, which shows that the panel alone held it
  // back before.
  ASSERT_TRUE(play("tap @closet\nwait 1.5"));
  EXPECT_TRUE(level()->isClosetOpen);
}

TEST_F(CoinsAndShop, TheShopsOfferPaysAHundredOnlyForAWatchedAd) {
  struct Case {
    const char* what;
    const char* ready;
    const char* outcome;
    std::vector<std::string> ads;
    int paid;
    bool toast;
  } cases[] = {
      {"watched", "all", "reward", {"rewarded-video:reward"}, 100, false},
      {"closed early", "all", "decline", {"rewarded-video:decline"}, 0, false},
      {"interstitial fallback",
       "rewarded-interstitial",
       "reward",
       {"rewarded-interstitial:reward"},
       100,
       false},
      {"nothing ready", "interstitial", "reward", {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot(1, c.ready);
    const int before = CoinsManager::Coins();
    ASSERT_TRUE(play("press ShopButton"));
    // Marked after the shop has opened, so that the ShopButton's own click is not counted against
    // the offer.
    const size_t sounds = soundMark();
    const size_t ads = adMark();
    // The ad's outcome is set before the press that shows it.
    ASSERT_TRUE(play(std::string("ad ") + c.outcome + "\npress WatchAdButton\nframes 1"));
    EXPECT_EQ(adsSince(ads), c.ads);
    EXPECT_TRUE(soundFrames(sounds, "click").empty()) << "the offer makes no click";
    EXPECT_EQ(CoinsManager::Coins(), before + c.paid) << "stored as the ad closes";
    EXPECT_EQ(Toast::instance->message == "Ad not Available !", c.toast);
    const std::vector<std::string> shown = counterValues();
    EXPECT_EQ(shown.back(), std::to_string(before + c.paid));
    // A payment of 100 shows the old balance and ten steps of 10, 11 values; without one only the
    // old balance is seen.
    EXPECT_EQ(shown.size(), c.paid ? 11u : 1u);
    EXPECT_FALSE(anyCoinSpriteShown()) << "no burst for the shop's coins";
    EXPECT_TRUE(menu().shopPanel->activeInHierarchy()) << "the shop stays open";
  }
}

TEST_F(CoinsAndShop, EveryPaymentStopsAtTheLargestBalance) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    int before;
    // Runs after the boot, since it presses buttons in the running game.
    std::function<void()> pay;
  } cases[] = {
      {"the shop's ad at the largest balance", kLargest,
       [this] { ASSERT_TRUE(play("press ShopButton\nad reward\npress WatchAdButton")); }},
      {"the shop's ad a little below it", kLargest - 30,
       [this] { ASSERT_TRUE(play("press ShopButton\nad reward\npress WatchAdButton")); }},
      {"a level's reward", kLargest - 5,
       [this] {
         finishLevel(1, 3);
         seconds(2.1);
         ASSERT_TRUE(play("press CollectRewardButton"));
       }},
      {"a level's multiplied reward", kLargest,
       [this] {
         finishLevel(1, 3);
         seconds(2.1);
         ASSERT_TRUE(play("ad reward\npress MultiplyRewardButton"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The prefs are opened only to plant the balance and closed again before the boot, so the game
    // starts with it.
    eng::Prefs::open(data_.path());
    eng::Prefs::SetInt(PrefKeys::Coins.name, c.before);
    eng::Prefs::close();
    boot(1);
    ASSERT_EQ(CoinsManager::Coins(), c.before);
    c.pay();
    const std::vector<std::string> shown = counterValues();
    EXPECT_EQ(CoinsManager::Coins(), kLargest);
    EXPECT_EQ(shown.back(), std::to_string(kLargest));
    // A sum that wrapped would show a minus sign: 2147483647 + 100 becomes -2147483549. Every
    // value on the way is checked, not just the last.
    EXPECT_THAT(shown, testing::Each(testing::Not(testing::StartsWith("-"))));
  }
}

TEST_F(CoinsAndShop, AStoredBalanceBelowZeroReadsAsZeroWithOneWarning) {
  eng::Prefs::open(data_.path());
  eng::Prefs::SetInt(PrefKeys::Coins.name, -2147483549);  // as a sum that wrapped left it
  eng::Prefs::close();
  // Capturing starts before the boot, so a warning given while the game loads is counted too.
  const LogCapture log;
  boot(1);
  EXPECT_EQ(CoinsManager::Coins(), 0);
  EXPECT_EQ(coinsShown(), "0");
  ASSERT_TRUE(play("press ShopButton\nad reward\npress WatchAdButton\nwait 2"));
  // The payment is added to the 0 the balance reads as, not to the negative number stored.
  EXPECT_EQ(CoinsManager::Coins(), 100);
  std::vector<std::string> told;
  for (const std::string& line : log.of(eng::LogLevel::Warn))
    if (line.find("\"Coins\"") != std::string::npos) told.push_back(line);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_THAT(told[0], testing::HasSubstr("-2147483549"));
  EXPECT_THAT(told[0], testing::HasSubstr("reads as 0"));
}

TEST_F(CoinsAndShop, AStoredBalanceOutsideTheRangeReadsAsTheNearestWithOneWarning) {
  constexpr long long kLargest = std::numeric_limits<int>::max();
  struct Case {
    long long stored;  ///< as a hand or another program wrote it, wider than an int
    int reads;
    const char* told;  ///< what the one warning says it reads as, or none
  } cases[] = {
      {-3000000000LL, 0, "below the lowest balance; it reads as 0"},
      {-5, 0, "below the lowest balance; it reads as 0"},
      {0, 0, nullptr},
      {1234, 1234, nullptr},
      {kLargest, static_cast<int>(kLargest), nullptr},
      {kLargest + 1, static_cast<int>(kLargest),
       "beyond the largest balance; it reads as 2147483647"},
      {1000000000000LL, static_cast<int>(kLargest), "beyond the largest balance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    eng::Prefs::open(data_.path());
    // SetInt creates both rows with small values first, because the UPDATE below changes only rows
    // that exist. The wide number is then written through SQL.
    eng::Prefs::SetInt(PrefKeys::Coins.name, 1);
    eng::Prefs::SetInt("AnotherNumber", 2);
    eng::Prefs::close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data_.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE prefs SET value = " + std::to_string(c.stored) +
                            " WHERE key IN ('Coins', 'AnotherNumber')";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // A new capture for each case keeps one case's warnings out of the next one's count.
    const LogCapture log;
    boot(1);
    EXPECT_EQ(CoinsManager::Coins(), c.reads);
    EXPECT_EQ(coinsShown(), std::to_string(c.reads));
    std::vector<std::string> told;
    for (const std::string& line : log.of(eng::LogLevel::Warn))
      if (line.find("\"Coins\"") != std::string::npos) told.push_back(line);
    if (c.told) {
      ASSERT_EQ(told.size(), 1u);
      // The warning must name the stored number and then its reading, as in "-5, below the lowest
      // balance; it reads as 0".
      EXPECT_THAT(told[0], testing::HasSubstr(std::to_string(c.stored) + ", " + c.told));
    } else {
      EXPECT_THAT(told, testing::IsEmpty());
    }
    // Other integers read as they always have: one beyond an int's range as the default.
    const bool anInt = c.stored >= std::numeric_limits<int>::min() && c.stored <= kLargest;
    // Both keys hold the same number, but only the coins are clamped: 2147483648 reads as
    // 2147483647 coins, while AnotherNumber gives the default -1.
    EXPECT_EQ(eng::Prefs::GetInt("AnotherNumber", -1), anInt ? c.stored : -1);
    // A payment goes on from the balance it reads as.
    ASSERT_TRUE(play("press ShopButton\nad reward\npress WatchAdButton\nwait 2"));
    // The sum is made in long long so that the test itself cannot overflow: 2147483647 + 100 is
    // 2147483747, which min brings back to 2147483647.
    EXPECT_EQ(CoinsManager::Coins(), std::min<long long>(c.reads + 100LL, kLargest));
  }
}
