// The window's ads on screen, without a window: where the banner and the close button lie, what
// an ad covers, and when the close button comes and the reward is earned.

#include "platform/sdl/ad_overlay.h"

#include <gtest/gtest.h>

using headless::AdFormat;
using sdl::AdOverlay;

namespace {

// Nine to sixteen, so 360 points across make 1.5 pixels a point. The origin is the bottom left
// corner with y upwards: a bottom banner starts at y 0, a top one at 960 - 81 = 879.
const eng::Vec2 kPhone{540, 960};

// Compares exactly, with no tolerance, so an expected rectangle has to match the layout to the
// last bit.
bool sameRect(const eng::Rect& a, const eng::Rect& b) { return a.min == b.min && a.size == b.size; }

}  // namespace

TEST(AdOverlay, TheBannerLiesAlongTheEdgeItWasAskedFor) {
  struct Case {
    const char* what;
    eng::Vec2 screen;
    eng::BannerPosition position;
    eng::BannerSize size;
    // In pixels. Standard is 320 by 50 points, so 480 by 75 pixels, centred by a margin of (540 -
    // 480) / 2 = 30. In the wide window 135 pixels are 90 points, well below 15 % of the width,
    // which would be 240 pixels.
    eng::Rect banner;
  } cases[] = {
      // 1.5 pixels a point: 15 % of 360 points is 54 points.
      {"adaptive, bottom",
       kPhone,
       eng::BannerPosition::Bottom,
       eng::BannerSize::Adaptive,
       {{0, 0}, {540, 81}}},
      {"adaptive, top",
       kPhone,
       eng::BannerPosition::Top,
       eng::BannerSize::Adaptive,
       {{0, 879}, {540, 81}}},
      {"standard, bottom",
       kPhone,
       eng::BannerPosition::Bottom,
       eng::BannerSize::Standard,
       {{30, 0}, {480, 75}}},
      // A wide window: points follow the height (9/16 of 960 is 540), the strip the width.
      {"adaptive, wide window",
       {1600, 960},
       eng::BannerPosition::Bottom,
       eng::BannerSize::Adaptive,
       {{0, 0}, {1600, 135}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdOverlay overlay;
    // Without a banner the layout still answers, with a rectangle of size zero.
    EXPECT_EQ(overlay.layout(c.screen).banner.size, eng::Vec2(0)) << "no banner yet";
    overlay.showBanner(c.position, c.size, 0);
    const eng::Rect banner = overlay.layout(c.screen).banner;
    EXPECT_TRUE(sameRect(banner, c.banner))
        << banner.min.x << "," << banner.min.y << " " << banner.size.x << "x" << banner.size.y;
  }
}

TEST(AdOverlay, TheBannerAndTheCloseButtonStayInsideTheSafeArea) {
  // A notch of 40 px at the top, a home indicator of 30 px under the game, a rounded corner's
  // 10 px on the right: the banner stands on the indicator, as wide as what is left.
  const eng::SafeArea notch{40, 10, 30, 0};
  AdOverlay overlay;
  overlay.showBanner(eng::BannerPosition::Bottom, eng::BannerSize::Adaptive, 0);
  const AdOverlay::Layout at = overlay.layout(kPhone, notch);
  EXPECT_TRUE(sameRect(at.banner, eng::bannerRect(kPhone, eng::BannerPosition::Bottom,
                                                  eng::BannerSize::Adaptive, notch)));
  EXPECT_EQ(at.banner.min, eng::Vec2(0, 30));
  EXPECT_EQ(at.banner.size.x, 530);
  EXPECT_FALSE(overlay.covers({270, 20}, kPhone, notch)) << "under the indicator is the game's";
  EXPECT_TRUE(overlay.covers({270, 40}, kPhone, notch));
  overlay.open(AdFormat::RewardedVideo, 0, 0);
  const eng::Rect close = overlay.layout(kPhone, notch).close;
  EXPECT_LE(close.max().x, kPhone.x - 10);
  EXPECT_LE(close.max().y, kPhone.y - 40);
  EXPECT_TRUE(overlay.onClose(close.center(), kPhone, 0, notch));
}

TEST(AdOverlay, AFullScreenAdCoversEverythingAndTheBannerOnlyItsStrip) {
  AdOverlay overlay;
  // The adaptive strip is 81 pixels high here, so y 40 lies inside it and the middle, at y 480,
  // far above.
  const eng::Vec2 middle = kPhone * 0.5f, low{270, 40};
  EXPECT_FALSE(overlay.covers(middle, kPhone));
  EXPECT_FALSE(overlay.covers(low, kPhone));
  overlay.showBanner(eng::BannerPosition::Bottom, eng::BannerSize::Adaptive, 0);
  EXPECT_FALSE(overlay.covers(middle, kPhone));
  EXPECT_TRUE(overlay.covers(low, kPhone));
  EXPECT_FALSE(overlay.covers({270, 81}, kPhone)) << "the strip's upper edge is the game's";
  // Opened while the banner is still up, so the middle becomes covered through the ad alone.
  overlay.open(AdFormat::Interstitial, 0, 0);
  EXPECT_TRUE(overlay.covers(middle, kPhone));
  EXPECT_TRUE(overlay.covers({539, 959}, kPhone));
  overlay.close();
  EXPECT_FALSE(overlay.covers(middle, kPhone));
}

TEST(AdOverlay, TheCloseButtonWaitsOutTheCountdownAndOnlyAWatchedRewardedAdPays) {
  struct Case {
    AdFormat format;
    // The wait is 3 seconds for interstitial and app-open ads and 5 for rewarded ones, and the
    // exact end already counts as over. A rewarded ad can be closed from the start, but it pays
    // only after the full 5 seconds.
    double at;  ///< seconds after it opened
    bool close, earned;
    double countdown;
  } cases[] = {
      {AdFormat::Interstitial, 0, false, false, 3},
      {AdFormat::Interstitial, 2.99, false, false, 0.01},
      {AdFormat::Interstitial, 3, true, false, 0},
      {AdFormat::AppOpen, 1, false, false, 2},
      {AdFormat::AppOpen, 3.5, true, false, 0},
      {AdFormat::RewardedVideo, 0, true, false, 5},  // the skip button
      {AdFormat::RewardedVideo, 4.99, true, false, 0.01},
      {AdFormat::RewardedVideo, 5, true, true, 0},
      {AdFormat::RewardedInterstitial, 2, true, false, 3},
      {AdFormat::RewardedInterstitial, 9, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << headless::adFormatName(c.format) << " at " << c.at);
    AdOverlay overlay;
    // Opening at 100 instead of 0 shows that times are measured from the opening, not from the
    // clock's zero.
    overlay.open(c.format, 100, 1);
    const double now = 100 + c.at;
    EXPECT_EQ(overlay.closeShown(now), c.close);
    EXPECT_EQ(overlay.rewardEarned(now), c.earned);
    // 100 + 2.99 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(overlay.countdown(now), c.countdown, 1e-9);
    // The layout takes no time and gives the button's place even during the countdown, so onClose
    // itself has to refuse an early press.
    const eng::Rect close = overlay.layout(kPhone).close;
    EXPECT_EQ(overlay.onClose(close.center(), kPhone, now), c.close);
    // One pixel outside the lower left corner misses at any time, even once the button is shown.
    EXPECT_FALSE(overlay.onClose(close.min - 1.0f, kPhone, now));
    // The button sits in the top right corner, inside the screen.
    EXPECT_GT(close.min.x, kPhone.x * 0.5f);
    EXPECT_GT(close.min.y, kPhone.y * 0.85f);
    EXPECT_LE(close.max().x, kPhone.x);
    EXPECT_LE(close.max().y, kPhone.y);
  }
}

TEST(AdOverlay, ThePictureShowsTheCountAndThenTheButton) {
  // What the player reads: the seconds left, then the button's word.
  struct Case {
    AdFormat format;
    double at;
    // Seconds are rounded up: at 0.2 there are 2.8 left, shown as 3, and at 0.5 a rewarded ad has
    // 4.5 left, shown as 5.
    const char* shows;
  } cases[] = {
      {AdFormat::Interstitial, 0.2, "3"},
      {AdFormat::Interstitial, 1.5, "2"},
      {AdFormat::Interstitial, 3, "\xC3\x97"},
      {AdFormat::RewardedVideo, 0.5, "Skip \xC3\x97"},
      {AdFormat::RewardedVideo, 0.5, "Reward in 5 s"},
      {AdFormat::RewardedVideo, 5, "Close \xC3\x97"},
      {AdFormat::RewardedVideo, 5, "Reward earned!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << headless::adFormatName(c.format) << " at " << c.at);
    AdOverlay overlay;
    overlay.open(c.format, 0, 0);
    bool found = false;
    // One label with exactly this text is enough, whatever else is drawn, so two cases can check
    // different labels of the same moment.
    for (const auto& item : overlay.picture(kPhone, c.at).items)
      if (const auto* label = std::get_if<sdl::ScreenPicture::Label>(&item))
        found = found || label->text == c.shows;
    EXPECT_TRUE(found) << c.shows;
  }
}
