// The reward-offers panel on the real menu canvas: its own coin balance, the three offers and
// their cool-downs on the stored times (across a restart, and with a stored time that cannot be
// read), the download offer moving on through the promoted apps, the count-down of a
// deduction, and the panel keeping touches off the closet.

#include "menus/reward_offers.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/log_capture.h"
#include "tests/menu_fixture.h"
#include "tests/wal_commits.h"
#include "values/pref_keys.h"
#include "values/stored_time.h"

namespace {

using std::chrono::minutes;

/// From now to the first of January 2099, about 72 years.
const minutes kTo2099 = std::chrono::floor<minutes>(
    std::chrono::sys_days{std::chrono::year{2099} / 1 / 1} - storedTimeNow());

// Plays menu scripts against the booted menu and reads the results from the panel's own handles,
// the stored balance and the session's records of events, links and shares.
class RewardOffers : public MenuFixture {
 protected:
  void bootHome() {
    boot(1);
    ASSERT_TRUE(play("wait 0.5"));
  }
  // Needs a booted menu. It looks the instance up on each call, since a test may boot a second
  // time.
  Coin& offers() const { return *Coin::Instance; }
  std::string shown() const { return offers().coinText->text; }
  // Both parts are needed: a button can be interactable while it or a parent node is switched off.
  bool usable(const eng::Handle<eng::Button>& b) const {
    return b->node().activeInHierarchy() && b->interactable;
  }
  /// Stores `key` as `ago` before now, as if an offer had been paid then.
  void paidAgo(const PrefKey& key, minutes ago) const {
    // Opens and closes the preferences itself, so call it while no session runs and before
    // bootHome(), which then reads the stored time.
    eng::Prefs::open(data_.path());
    writeStoredTime(key.name, storedTimeNow() - ago);
    eng::Prefs::close();
  }
  /// Whether a clock label ("hh:mm:ss") shows the time left until `until`, as it stood in the
  /// last frame: the clocks run on the wall's time, which a slow build spreads over more of it.
  static bool clockShows(const std::string& label, StoredTimePoint until) {
    int h = 0, m = 0, sec = 0;
    if (std::sscanf(label.c_str(), "%d:%d:%d", &h, &m, &sec) != 3) return false;
    // "00:58:59" gives 0 * 3600 + 58 * 60 + 59 = 3539 seconds.
    const long long shown = h * 3600LL + m * 60 + sec;
    const long long left =
        std::chrono::floor<std::chrono::seconds>(until - storedTimeNow()).count();
    // The label was written earlier than this reading of the clock, so it may be ahead by up to
    // two seconds but never behind: with 3537 seconds left, labels of 3537 to 3539 pass.
    return shown >= left && shown <= left + 2;
  }
  // `mark` is the number of events taken before the action under test. Events that carry a name
  // are left out; only the texts of the nameless ones are returned.
  std::vector<std::string> designEventsSince(size_t mark) const {
    std::vector<std::string> out;
    const auto& events = session_->analytics().events();
    for (size_t i = mark; i < events.size(); ++i)
      if (events[i].name.empty()) out.push_back(events[i].text);
    return out;
  }
};

}  // namespace

TEST_F(RewardOffers, AFreshInstallShows200CoinsAndEveryOfferReady) {
  bootHome();
  const size_t events = session_->analytics().events().size();
  ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
  EXPECT_TRUE(offers().shopPanel->activeSelf());
  EXPECT_NEAR(offers().shopPanel->child(0)->localScale().x, 0.75f, 1e-3f) << "popped in";
  EXPECT_EQ(shown(), "200");
  EXPECT_TRUE(usable(offers().inviteBtn));
  EXPECT_TRUE(usable(offers().facebookInviteBtn));
  EXPECT_TRUE(usable(offers().downloadBtn));
  EXPECT_FALSE(offers().claimBtn->node().activeSelf());
  EXPECT_FALSE(offers().InvitedDisable->activeSelf());
  EXPECT_EQ(offers().downloadAppIcon->sprite->path, "ads/1");
  EXPECT_EQ(designEventsSince(events),
            std::vector<std::string>{"Tidy Closet:1.0.0:Promotion:ShopPanelOpen"});
  EXPECT_TRUE(GlobalValues::IsPanelActive) << "the closet takes no touch through the panel";
  // The flag is checked right after the press, the panel node only after a further 0.35 seconds,
  // which gives it time to close.
  ASSERT_TRUE(play("press CloseOffersButton"));
  EXPECT_FALSE(GlobalValues::IsPanelActive);
  ASSERT_TRUE(play("wait 0.35"));
  EXPECT_FALSE(offers().shopPanel->activeSelf());
}

TEST_F(RewardOffers, AnInviteIsStoredAtOnceFliesInAndCoolsDownForAnHourOnItsOwn) {
  bootHome();
  ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
  const size_t events = session_->analytics().events().size();
  ASSERT_TRUE(play("press InviteButton"));
  // The balance is already 200 + 30 while the label still shows the old sum; the label catches up
  // during the flight.
  EXPECT_EQ(Coin::coinsValue(), 230) << "stored before the coins fly";
  EXPECT_EQ(shown(), "200");
  EXPECT_EQ(offers().coinAnimParent->childCount(), 1 + 1) << "the template and the first coin";
  EXPECT_EQ(designEventsSince(events),
            std::vector<std::string>{"Tidy Closet:1.0.0:Promotion:InviteFriend"});
  EXPECT_FALSE(offers().inviteBtn->interactable);
  EXPECT_TRUE(offers().InvitedDisable->activeSelf());
  EXPECT_TRUE(usable(offers().facebookInviteBtn)) << "the clocks are independent";
  ASSERT_TRUE(play("wait 1.2"));
  EXPECT_EQ(shown(), "230") << "once the fifth coin has set off";
  EXPECT_TRUE(clockShows(offers().InviteText->text, offers().inviteTime))
      << offers().InviteText->text;
  // Four characters accept anything from 00:59:59 down to 00:50:00, so a slow run does not fail
  // here; the exact time is clockShows()'s job.
  EXPECT_EQ(offers().InviteText->text.substr(0, 4), "00:5") << "counting down from an hour";
  EXPECT_EQ(session_->shares().shared().size(), 1u) << "the invitation went out as a share";
  ASSERT_TRUE(play("wait 1"));
  EXPECT_EQ(offers().coinAnimParent->childCount(), 1) << "the coins are gone once they landed";

  ASSERT_TRUE(play("press CloseOffersButton\nwait 0.4\npress OffersButton\nwait 0.4"));
  EXPECT_FALSE(offers().inviteBtn->interactable) << "reopened within the hour";
  bootHome();  // a restart
  ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
  EXPECT_FALSE(offers().inviteBtn->interactable) << "and after a restart";
  EXPECT_TRUE(offers().InvitedDisable->activeSelf());
  EXPECT_EQ(shown(), "230");
}

TEST_F(RewardOffers, EachOfferIsReadyAgainOnceItsCoolDownHasPassedOnItsStoredTime) {
  struct Case {
    const char* what;
    const PrefKey& key;
    minutes ago;
    bool ready;
    /// How far off the offer is, for a time stored ahead of now.
    std::optional<minutes> left = std::nullopt;
  } cases[] = {
      {"invite 59 minutes ago", PrefKeys::InviteTime, minutes(59), false},
      {"invite 61 minutes ago", PrefKeys::InviteTime, minutes(61), true},
      {"social invite 59 minutes ago", PrefKeys::facebookInviteTime, minutes(59), false},
      {"social invite 61 minutes ago", PrefKeys::facebookInviteTime, minutes(61), true},
      {"download 5 hours 59 ago", PrefKeys::downloadTime, minutes(359), false},
      {"download 6 hours 1 ago", PrefKeys::downloadTime, minutes(361), true},
      // A clock set back, or a time written by hand: one later than now and its cool-down counts
      // as now, one within it stands.
      {"invite in 2099", PrefKeys::InviteTime, -kTo2099, false, minutes(60)},
      {"social invite in 2099", PrefKeys::facebookInviteTime, -kTo2099, false, minutes(60)},
      {"download in 2099", PrefKeys::downloadTime, -kTo2099, false, minutes(360)},
      {"invite 61 minutes ahead", PrefKeys::InviteTime, minutes(-61), false, minutes(60)},
      {"invite 30 minutes ahead", PrefKeys::InviteTime, minutes(-30), false, minutes(90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.reset();
    paidAgo(c.key, c.ago);
    bootHome();
    ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
    const Coin& o = offers();
    const bool invite = &c.key == &PrefKeys::InviteTime;
    const bool social = &c.key == &PrefKeys::facebookInviteTime;
    const eng::Handle<eng::Button>& button = invite   ? o.inviteBtn
                                             : social ? o.facebookInviteBtn
                                                      : o.downloadBtn;
    const eng::Handle<eng::Node>& shade = invite   ? o.InvitedDisable
                                          : social ? o.FaceBookDisable
                                                   : o.DownloadDisable;
    const eng::Handle<eng::Text>& clock = invite   ? o.InviteText
                                          : social ? o.FBText
                                                   : o.DownloadText;
    const StoredTimePoint until = invite ? o.inviteTime : social ? o.FBTime : o.DownloadNExtTime;
    if (c.left) {
      const auto off =
          std::chrono::floor<minutes>(until - storedTimeNow() + std::chrono::seconds(30));
      EXPECT_EQ(off, *c.left);
    }
    EXPECT_EQ(button->interactable, c.ready);
    EXPECT_EQ(shade->activeSelf(), !c.ready);
    if (!c.ready) {
      EXPECT_TRUE(clockShows(clock->text, until)) << clock->text;  // about a minute
    }
  }
}

TEST_F(RewardOffers, AStoredTimeThatCannotBeReadIsReportedAndCountsAsLongAgo) {
  eng::Prefs::open(data_.path());
  eng::Prefs::SetString(PrefKeys::InviteTime.name, "23/12/2026 14:05");  // another form
  eng::Prefs::close();
  // Starts before the boot, so a warning given while the stored times are read at start-up is
  // caught as well.
  const LogCapture log;
  bootHome();
  ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
  EXPECT_TRUE(usable(offers().inviteBtn)) << "the safe default: the offer is ready";
  // Other warnings may be in the log too, so it is enough that one of them names the key.
  bool named = false;
  for (const std::string& line : log.of(eng::LogLevel::Warn))
    named = named || line.find("\"InviteTime\"") != std::string::npos;
  EXPECT_TRUE(named) << "the warning names the key";
}

TEST_F(RewardOffers, ClaimingADownloadMovesOnToTheNextPromotedApp) {
  bootHome();
  ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
  const size_t links = session_->links().opened().size();
  ASSERT_TRUE(play("press DownloadButton"));
  // Fatal on failure, so back() below is not reached when no link was opened.
  ASSERT_EQ(session_->links().opened().size(), links + 1);
  EXPECT_EQ(session_->links().opened().back().url,
            "https://play.google.com/store/apps/details?id=com.quorvane.sockquest")
      << "the store's web page: no store app on this device";
  ASSERT_TRUE(usable(offers().claimBtn)) << "the claim comes up";
  const size_t events = session_->analytics().events().size();
  ASSERT_TRUE(play("press ClaimButton"));
  // The 200 coins of a fresh install and 50 for the download.
  EXPECT_EQ(Coin::coinsValue(), 250);
  EXPECT_EQ(Coin::downloadOfferIdentifier(), 2);
  // The comparison is exact, so the space at the end of the event text counts.
  EXPECT_EQ(designEventsSince(events),
            std::vector<std::string>{"Tidy Closet:1.0.0:Promotion:AppDownloaded "});
  const Coin& o = offers();
  EXPECT_EQ(o.downloadAppIcon->sprite->path, "ads/2");
  EXPECT_NEAR(o.downloadAppIcon->color.x, 0.6886792f, 1e-5f) << "greyed while it cools down";
  EXPECT_FALSE(o.claimBtn->node().activeSelf());
  EXPECT_FALSE(o.downloadBtn->interactable);
  EXPECT_TRUE(o.DownloadDisable->activeSelf());
  // Gives the panel some frames to write the label before it is read.
  ASSERT_TRUE(play("wait 0.1"));
  EXPECT_TRUE(clockShows(o.DownloadText->text, o.DownloadNExtTime)) << o.DownloadText->text;
  EXPECT_EQ(o.DownloadText->text.substr(0, 4), "05:5") << "counting down from 6 hours";
}

TEST_F(RewardOffers, APromotedAppWithoutAPictureLeavesTheIconEmpty) {
  eng::Prefs::open(data_.path());
  eng::Prefs::SetInt(PrefKeys::downloadOfferIdentifier.name, 9);  // past the promoted apps
  eng::Prefs::close();
  // Covers the boot and the press, so an error logged over the missing picture at either point
  // would fail the last check.
  const LogCapture log;
  bootHome();
  ASSERT_TRUE(play("press OffersButton\nwait 0.4\npress DownloadButton"));
  EXPECT_EQ(offers().downloadAppIcon->sprite, nullptr);
  EXPECT_FALSE(offers().claimBtn->node().activeSelf()) << "no app to claim";
  EXPECT_TRUE(log.of(eng::LogLevel::Error).empty());
}

TEST_F(RewardOffers, ADeductionCountsTheCounterDownTwentyFiveAtATime) {
  bootHome();
  // 60 is taken as 25, 25 and the remaining 10, so the label passes 175 and 150 and ends on 140
  // without overshooting.
  offers().DeductCoins(60);
  std::vector<std::string> seen{shown()};
  // Notes the label only when it changes, so the result does not depend on how many frames a value
  // stays up; 30 frames bound the wait.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    if (shown() != seen.back()) seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"200", "175", "150", "140"}));
  EXPECT_EQ(Coin::coinsValue(), 140);
}

TEST_F(RewardOffers, ClosingTellsItsSubscribersAndASceneLoadClearsTheFlyingCoins) {
  bootHome();
  int told = 0;
  // The callback refers to a local of this test, so it must not stay subscribed afterwards; the
  // last check expects the scene load to have dropped it.
  Coin::shopClosed.subscribe([&told] { ++told; });
  // The wait is short on purpose: the coins must still be in flight when the panel closes and the
  // scene changes.
  ASSERT_TRUE(play("press OffersButton\nwait 0.4\npress FacebookInviteButton\nwait 0.2"));
  ASSERT_GT(offers().coinAnimParent->childCount(), 1);
  ASSERT_TRUE(play("press CloseOffersButton"));
  EXPECT_EQ(told, 1);
  menu().LoadNextLevel();
  frames(2);  // the switch at the end of the first, the coins gone at the end of the next
  EXPECT_EQ(offers().coinAnimParent->childCount(), 1) << "only the template is left";
  EXPECT_FALSE(offers().coinAnimParent->activeSelf());
  // The flight was cut short, yet the label shows the full 200 + 40.
  EXPECT_EQ(shown(), "240");
  EXPECT_TRUE(Coin::shopClosed.empty()) << "the subscribers were dropped at the scene load";
}

TEST_F(RewardOffers, EveryPaymentStopsAtTheLargestBalanceAndADeductionAtTheLowest) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  constexpr int kLowest = std::numeric_limits<int>::min();
  struct Case {
    const char* what;
    int before;
    const char* script;  ///< played with the panel open
    int deducted;        ///< then taken off with DeductCoins
    int after;
  } cases[] = {
      {"an invite", kLargest - 10, "press InviteButton", 0, kLargest},
      {"a social invite", kLargest, "press FacebookInviteButton", 0, kLargest},
      {"a download's claim", kLargest - 1, "press DownloadButton\npress ClaimButton", 0, kLargest},
      {"a deduction", kLowest + 20, "", 60, kLowest},
      {"a negative deduction", kLargest - 3, "", -60, kLargest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs::open(data_.path());
    eng::Prefs::SetInt(PrefKeys::coinsValue.name, c.before);
    eng::Prefs::close();
    bootHome();
    ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
    if (*c.script) {
      ASSERT_TRUE(play(c.script));
    }
    if (c.deducted) offers().DeductCoins(c.deducted);
    ASSERT_TRUE(play("wait 2"));
    EXPECT_EQ(Coin::coinsValue(), c.after);
    EXPECT_EQ(shown(), std::to_string(c.after));
  }
}

TEST_F(RewardOffers, EachOfferStoresItsCoinsAndItsClockInOneTransaction) {
  const char* const presses[] = {"press InviteButton", "press FacebookInviteButton",
                                 "press DownloadButton\npress ClaimButton"};
  for (const char* press : presses) {
    SCOPED_TRACE(press);
    session_.reset();
    bootHome();
    ASSERT_TRUE(play("press OffersButton\nwait 0.4"));
    const std::filesystem::path store = data_.path() / eng::Prefs::kFileName;
    const int commits = walCommits(store);
    ASSERT_TRUE(play(press));
    EXPECT_EQ(walCommits(store) - commits, 1);
  }
}
