#pragma once
// What the window's simulated ad network has on screen, where it lies, and how it looks.
//
// The banner is a strip along the bottom (or top) edge. A full-screen ad covers the whole game.
// An interstitial or app-open ad counts down kCloseAfterSeconds before its close button appears.
// A rewarded ad counts down kRewardAfterSeconds while its close button, from the start, skips it
// and forfeits the reward; once the countdown has run out the reward is earned and the same
// button closes the ad with it. Times are the engine's real seconds; positions screen pixels,
// origin bottom-left, laid out for the screen size and safe area asked (a point as
// eng::adPointPixels). The banner lies where eng::bannerRect says, where the game leaves room
// for it (eng::bannerBand); the close button stays inside the safe area.

#include <optional>

#include "engine/ad_service.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "platform/headless/ad_policy.h"
#include "platform/sdl/screen_picture.h"

namespace sdl {

class AdOverlay {
 public:
  static constexpr double kCloseAfterSeconds = 3;
  static constexpr double kRewardAfterSeconds = 5;
  /// The made-up advertisers whose ads the network shows, in turn.
  static constexpr int kCreatives = 3;

  /// Where the parts of the ads lie on a screen of `size`.
  struct Layout {
    float point = 1;   ///< pixels per phone point
    eng::Rect banner;  ///< the banner strip (empty while no banner is up)
    eng::Rect close;   ///< the full-screen ad's close button
    eng::Rect card;    ///< the full-screen ad's picture
  };

  void showBanner(eng::BannerPosition position, eng::BannerSize size, int creative);
  void open(headless::AdFormat format, double now, int creative);
  void close() { open_.reset(); }

  bool bannerShown() const { return banner_.has_value(); }
  /// The full-screen ad on screen.
  std::optional<headless::AdFormat> format() const {
    return open_ ? std::optional(open_->format) : std::nullopt;
  }
  /// Seconds left of the countdown (0 once it has run out, or with nothing open).
  double countdown(double now) const;
  /// The close button is on screen and can be pressed.
  bool closeShown(double now) const;
  /// A rewarded ad has been watched to the end.
  bool rewardEarned(double now) const;

  Layout layout(eng::Vec2 screen, const eng::SafeArea& safe = {}) const;
  /// `p` lands on an ad: anywhere while a full-screen ad is open, else on the banner.
  bool covers(eng::Vec2 p, eng::Vec2 screen, const eng::SafeArea& safe = {}) const;
  /// `p` lands on the close button, and it is shown.
  bool onClose(eng::Vec2 p, eng::Vec2 screen, double now, const eng::SafeArea& safe = {}) const;

  /// The banner and the full-screen ad as they look at `now`.
  ScreenPicture picture(eng::Vec2 screen, double now, const eng::SafeArea& safe = {}) const;

 private:
  struct Banner {
    eng::BannerPosition position;
    eng::BannerSize size;
    int creative;
  };
  struct FullScreen {
    headless::AdFormat format;
    double openedAt;
    int creative;
  };
  void drawBanner(ScreenPicture& out, const Layout& at) const;
  void drawFullScreen(ScreenPicture& out, const Layout& at, eng::Vec2 screen, double now) const;

  std::optional<Banner> banner_;
  std::optional<FullScreen> open_;
};

}  // namespace sdl
