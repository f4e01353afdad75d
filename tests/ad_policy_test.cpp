// The ad policy of `--ads` and the loaded ads it gives the simulated networks: what the words
// and settings mean, what is refused and how, and that fills, load times and retries are the
// same in every run.

#include "platform/headless/ad_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/ad_inventory.h"

using headless::AdFormat;
using headless::AdInventory;
using headless::AdPolicy;

namespace {

/// The formats `policy` serves, as their names.
std::vector<std::string> served(const AdPolicy& policy) {
  std::vector<std::string> out;
  for (AdFormat f : headless::kAdFormats)
    if (policy.serves(f)) out.emplace_back(headless::adFormatName(f));
  return out;
}

const std::vector<std::string> kEvery{"banner", "app-open", "interstitial", "rewarded-video",
                                      "rewarded-interstitial"};

}  // namespace

TEST(AdPolicy, WordsAndListsSayWhichFormatsFindAdsAndHow) {
  struct Case {
    const char* text;
    bool mayShowAds;
    std::vector<std::string> served;
    double fill, load;
    unsigned seed;
  } cases[] = {
      {"always", true, kEvery, 1, 0, 1},
      {"all", true, kEvery, 1, 0, 1},
      {"never", true, {}, 1, 0, 1},
      {"none", true, {}, 1, 0, 1},
      {"off", false, {}, 1, 0, 1},
      {"fill=0.5,seed=7", true, kEvery, 0.5, 0, 7},
      {"video,rewarded-interstitial", true, {"rewarded-video", "rewarded-interstitial"}, 1, 0, 1},
      {"rewarded-video", true, {"rewarded-video"}, 1, 0, 1},
      {"interstitial,load=2.5,fill=0", true, {"interstitial"}, 0, 2.5, 1},
      {"banner,app-open,seed=0", true, {"banner", "app-open"}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const auto p = AdPolicy::parse(c.text, &why);
    ASSERT_TRUE(p) << why;
    EXPECT_EQ(p->mayShowAds, c.mayShowAds);
    EXPECT_EQ(served(*p), c.served);
    EXPECT_EQ(p->fill, c.fill);
    EXPECT_EQ(p->loadSeconds, c.load);
    EXPECT_EQ(p->seed, c.seed);
  }
}

TEST(AdPolicy, AnUnknownOrBadPartIsNamedWithThePoliciesThereAre) {
  struct Case {
    const char* text;
    const char* names;
  } cases[] = {
      {"sometimes", "\"sometimes\" is neither a format nor a setting"},
      {"always,fill=0.5", "\"always\" is neither"},  // the words stand alone
      {"video,,interstitial", "\"\" is neither"},
      {"fill=1.5", "fill is a chance from 0 to 1"},
      {"fill=half", "fill is a chance"},
      {"fill=0.5,fill=0.7", "given once"},
      {"seed=-3", "seed is a whole number"},
      {"load=-1", "load is seconds from 0 to 60"},
      {"load=61", "load is seconds"},
      {"speed=2", "\"speed=2\" is not a setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    EXPECT_FALSE(AdPolicy::parse(c.text, &why));
    EXPECT_NE(why.find(std::string("unknown ad policy \"") + c.text + "\""), std::string::npos)
        << why;
    EXPECT_NE(why.find(c.names), std::string::npos) << why;
    EXPECT_NE(why.find("a policy is always, never, off"), std::string::npos) << why;
  }
}

TEST(AdInventory, FillsAreDrawnFromTheSeedFormatAndLoadNumberAlone) {
  AdPolicy half = *AdPolicy::parse("fill=0.5,seed=7", nullptr);
  AdPolicy other = half;
  other.seed = 8;
  int found = 0, sameAsOtherSeed = 0, sameAsOtherFormat = 0;
  constexpr int kLoads = 2000;
  for (int k = 0; k < kLoads; ++k) {
    const bool fills = AdInventory::fills(half, AdFormat::Interstitial, k);
    EXPECT_EQ(fills, AdInventory::fills(half, AdFormat::Interstitial, k)) << "drawn again";
    found += fills;
    sameAsOtherSeed += fills == AdInventory::fills(other, AdFormat::Interstitial, k);
    sameAsOtherFormat += fills == AdInventory::fills(half, AdFormat::RewardedVideo, k);
  }
  // Half of the loads find an ad, and neither another seed nor another format repeats the
  // sequence (each agrees with it about half the time, as an independent draw would).
  EXPECT_NEAR(found, kLoads / 2, kLoads / 20);
  EXPECT_NEAR(sameAsOtherSeed, kLoads / 2, kLoads / 20);
  EXPECT_NEAR(sameAsOtherFormat, kLoads / 2, kLoads / 20);

  for (int k = 0; k < 50; ++k) {
    EXPECT_TRUE(AdInventory::fills(*AdPolicy::parse("always", nullptr), AdFormat::Banner, k));
    EXPECT_FALSE(AdInventory::fills(*AdPolicy::parse("fill=0", nullptr), AdFormat::Banner, k));
    EXPECT_FALSE(AdInventory::fills(*AdPolicy::parse("video", nullptr), AdFormat::Banner, k));
  }
}

TEST(AdInventory, LoadsTakeTheirTimeAndAFailedLoadIsTriedAgainTwoSecondsLater) {
  // A policy whose interstitial loads take 1 s and find an ad only on some loads: the slot
  // follows load, no fill, retry, ready, and a shown ad starts the next load.
  AdPolicy p = *AdPolicy::parse("interstitial,load=1,fill=0.5,seed=1", nullptr);
  int firstFill = 0;
  while (!AdInventory::fills(p, AdFormat::Interstitial, firstFill)) ++firstFill;
  ASSERT_GT(firstFill, 0) << "pick a seed whose first load finds nothing";

  AdInventory inv(p);
  EXPECT_EQ(inv.slot(AdFormat::Interstitial), AdInventory::Slot::Idle);
  inv.start(10);
  EXPECT_EQ(inv.slot(AdFormat::Interstitial), AdInventory::Slot::Loading);
  inv.update(10.999);
  EXPECT_EQ(inv.slot(AdFormat::Interstitial), AdInventory::Slot::Loading);
  inv.update(11);
  EXPECT_EQ(inv.slot(AdFormat::Interstitial), AdInventory::Slot::NoFill);
  EXPECT_EQ(inv.loads(AdFormat::Interstitial), 1);
  // Each try is 2 s of waiting and 1 s of loading, timed from the end of the one before, however
  // late a frame notices it.
  const double filledAt = 11 + 3.0 * firstFill;
  inv.update(filledAt - 0.001);
  EXPECT_FALSE(inv.ready(AdFormat::Interstitial));
  inv.update(filledAt + 0.5);
  EXPECT_TRUE(inv.ready(AdFormat::Interstitial));
  EXPECT_EQ(inv.loads(AdFormat::Interstitial), firstFill + 1);

  inv.use(AdFormat::Interstitial, 100);
  EXPECT_EQ(inv.slot(AdFormat::Interstitial), AdInventory::Slot::Loading);
  // A format the policy does not serve went on trying every 3 s and never found an ad.
  EXPECT_FALSE(inv.ready(AdFormat::RewardedVideo));
  EXPECT_EQ(inv.loads(AdFormat::RewardedVideo), 30);  // the loads ending at 11, 14, ... 98
}

TEST(AdInventory, InstantLoadsAreReadyAtStartAndAgainRightAfterUse) {
  AdInventory inv(*AdPolicy::parse("always", nullptr));
  inv.start(0);
  for (AdFormat f : headless::kAdFormats) EXPECT_TRUE(inv.ready(f)) << headless::adFormatName(f);
  inv.use(AdFormat::RewardedVideo, 5);
  EXPECT_TRUE(inv.ready(AdFormat::RewardedVideo));
  EXPECT_EQ(inv.loads(AdFormat::RewardedVideo), 2);
}

TEST(AdInventory, NothingLoadsWhileAdsMayNotBeShown) {
  AdInventory inv(*AdPolicy::parse("off", nullptr));
  inv.start(0);
  inv.update(100);
  for (AdFormat f : headless::kAdFormats)
    EXPECT_EQ(inv.slot(f), AdInventory::Slot::Idle) << headless::adFormatName(f);
}
