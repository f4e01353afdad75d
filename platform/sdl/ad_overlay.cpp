/*
 * Keeps at most one banner and one full-screen ad, and works out timing, layout and hits from them
 * on request. Nothing advances per frame: only the opening time is stored, so callers must pass
 * `now` from the same clock that open() was given.
 */
#include "platform/sdl/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

constexpr float kMargin = 12;            ///< points from the screen's edges to the close button
constexpr float kCloseSize = 40;         ///< the round close button, points
constexpr eng::Vec2 kSkipSize{100, 36};  ///< a rewarded ad's skip / close pill, points

}  // namespace

void AdOverlay::showBanner(eng::BannerPosition position, eng::BannerSize size, int creative) {
  banner_ = Banner{position, size, creative};
}

void AdOverlay::open(headless::AdFormat format, double now, int creative) {
  open_ = FullScreen{format, now, creative};
}

double AdOverlay::countdown(double now) const {
  if (!open_) return 0;
  const double length =
      headless::isRewarded(open_->format) ? kRewardAfterSeconds : kCloseAfterSeconds;
  // An interstitial opened at 10 has 10 + 3 - 11 = 2 seconds left at 11, and stays at 0 from 13
  // on.
  return std::max(0.0, open_->openedAt + length - now);
}

bool AdOverlay::closeShown(double now) const {
  return open_ && (headless::isRewarded(open_->format) || countdown(now) <= 0);
}

bool AdOverlay::rewardEarned(double now) const {
  return open_ && headless::isRewarded(open_->format) && countdown(now) <= 0;
}

AdOverlay::Layout AdOverlay::layout(eng::Vec2 screen, const eng::SafeArea& safe) const {
  Layout at;
  at.point = eng::adPointPixels(screen);
  const float pt = at.point;
  const eng::Rect area = safe.rectIn(screen);
  if (banner_) at.banner = eng::bannerRect(screen, banner_->position, banner_->size, safe);
  const bool pill = open_ && headless::isRewarded(open_->format);
  const eng::Vec2 close = pill ? kSkipSize * pt : eng::Vec2(kCloseSize * pt);
  // The origin is bottom-left, so this is the safe area's top-right corner; at 2 pixels per point
  // the 80-pixel round button starts 24 + 80 = 104 pixels in from both edges.
  at.close = {area.max() - eng::Vec2(kMargin * pt) - close, close};
  const eng::Vec2 card{screen.x - 48 * pt, screen.y * 0.56f};
  // Centred at 48% of the height, the card spans 20% to 76% of it, with 24 points free on either
  // side.
  at.card = {{(screen.x - card.x) * 0.5f, screen.y * 0.48f - card.y * 0.5f}, card};
  return at;
}

bool AdOverlay::covers(eng::Vec2 p, eng::Vec2 screen, const eng::SafeArea& safe) const {
  return open_ || (banner_ && layout(screen, safe).banner.contains(p));
}

bool AdOverlay::onClose(eng::Vec2 p, eng::Vec2 screen, double now,
                        const eng::SafeArea& safe) const {
  return closeShown(now) && layout(screen, safe).close.contains(p);
}

}  // namespace sdl
