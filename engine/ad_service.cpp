#include "engine/ad_service.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {

std::string_view appStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

float phonePoint(Vec2 screen) { return std::min(screen.x, screen.y * 9.0f / 16.0f) / 360.0f; }

Rect bannerBand(Vec2 screen, const SafeArea& safe) {
  // Adaptive banners: this share of the width in height, within these bounds (points).
  constexpr float kAdaptiveShare = 0.15f, kAdaptiveMin = 50, kAdaptiveMax = 90;
  const float pt = phonePoint(screen);
  if (!(pt > 0)) return {};
  const Rect area = safe.rectIn(screen);
  const float height =
      std::round(std::clamp(area.size.x / pt * kAdaptiveShare, kAdaptiveMin, kAdaptiveMax) * pt);
  return {area.min, {area.size.x, std::min(height, area.size.y)}};
}

Rect bannerBand() {
  const Engine& engine = Engine::current();
  return bannerBand(engine.screenSize(), engine.safeArea());
}

}  // namespace eng
