/*
 * Works out in pixels where a banner lies: bannerBand passes the current engine's screen and safe
 * area to bannerRect, which scales point sizes by adPointPixels.
 */
#include "engine/ad_service.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {
namespace {

/// Adaptive banners: this share of the width in height, within these bounds (points).
constexpr float kAdaptiveShare = 0.15f, kAdaptiveMin = 50, kAdaptiveMax = 90;
constexpr Vec2 kStandardBanner{320, 50};

}  // namespace

// The tighter side decides: 1080 x 1920 gives 1080 / 360 = 3, but 1920 x 1080 gives 607.5 / 360 =
// 1.6875.
float adPointPixels(Vec2 screen) { return std::min(screen.x, screen.y * 9.0f / 16.0f) / 360.0f; }

Rect bannerRect(Vec2 screen, BannerPosition position, BannerSize size, const SafeArea& safe) {
  const float pt = adPointPixels(screen);
  const Rect area = safe.rectIn(screen);
  Vec2 extent = kStandardBanner * pt;
  if (size == BannerSize::Adaptive) {
    // The bounds are in points, so the width is converted first: 1080 pixels at pt 3 are 360
    // points, giving 54 points, or 162 pixels.
    const float height = std::clamp(area.size.x / pt * kAdaptiveShare, kAdaptiveMin, kAdaptiveMax);
    extent = {area.size.x, std::round(height * pt)};
  }
  // Rects start at their lower edge, so a top banner begins its own height below the area's top.
  const float y = position == BannerPosition::Bottom ? area.min.y : area.max().y - extent.y;
  return {{std::round(area.center().x - extent.x * 0.5f), y}, extent};
}

std::string_view appStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

Rect bannerBand() {
  const Engine& engine = Engine::current();
  const AdService* ads = adService();
  if (!ads || !ads->mayShowAds()) return {engine.safeRect().min, {engine.safeRect().size.x, 0}};
  return bannerRect(engine.screenSize(), BannerPosition::Bottom, BannerSize::Adaptive,
                    engine.safeArea());
}

}  // namespace eng
